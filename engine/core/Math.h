// Vector and rotation helpers shared by every module: glm types and the Euler convention.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace tz {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Euler angles in degrees, applied about Z, then X, then Y (the usual game-engine order):
// q = Ry * Rx * Rz.
Quat QuatFromEuler(Vec3 degrees);
// The inverse of QuatFromEuler; every angle comes back in [0, 360).
Vec3 EulerFromQuat(Quat q);

// Spherical interpolation from `from` (t = 0) to `to` (t = 1) along the shorter arc, with the
// project's own arc cosine (PortableMath.h), so every platform gets the same bits.
Quat Slerp(Quat from, Quat to, float t);

// Moves `from` straight towards `to` by at most `maxStep` (never overshoots).
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep);
float MoveTowards(float from, float to, float maxStep);

// Critically damped approach of `current` to `target` within about `smoothTime` seconds;
// `velocity` carries the spring's state from call to call. Never passes the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
// The same for an angle in degrees, along the shorter way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace tz
