/*
 * Converts rotations to and from Euler angles, blends them, and moves values towards a target by a
 * fixed step or a damped spring. Nothing is kept between calls: the spring's state lives in the
 * caller's `velocity`, so each damped value needs its own. Euler angles are degrees for the caller
 * and radians inside.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PortableMath.h"

namespace tz {

Quat QuatFromEuler(Vec3 d) {
  Vec3 r = glm::radians(d);
  Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

// fmod keeps the sign, so -30 becomes 330. Values from 359.9995 up become 0, so rounding noise
// such as -0.0001 does not read as almost a full turn.
static float Wrap360(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  if (w >= 359.9995f) w = 0.0f;
  return w;
}

Vec3 EulerFromQuat(Quat q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[c][r] is row r, column c.
  float m12 = m[2][1];
  // Rounding can push the element just past 1, where PortableAsin gives NaN, hence the clamp.
  float x = PortableAsin(glm::clamp(-m12, -1.0f, 1.0f));
  float y, z;
  if (std::fabs(m12) < 0.99999f) {
    y = PortableAtan2(m[2][0], m[2][2]);
    z = PortableAtan2(m[0][1], m[1][1]);
  } else {
    // With X at 90 degrees up or down, Y and Z turn about the same axis and only their combination
    // is known: Y takes it all and Z is 0.
    y = PortableAtan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat Slerp(Quat from, Quat to, float t) {
  Quat z = to;
  float cosTheta = glm::dot(from, to);
  // The shorter way round: one of the two is negated when they point apart.
  if (cosTheta < 0.0f) {
    z = -to;
    cosTheta = -cosTheta;
  }
  // Nearly the same rotation: sin(angle) would be close to 0, so mix the components.
  if (cosTheta > 1.0f - glm::epsilon<float>())
    return Quat(glm::mix(from.w, z.w, t), glm::mix(from.x, z.x, t), glm::mix(from.y, z.y, t),
                glm::mix(from.z, z.z, t));
  float angle = PortableAcos(cosTheta);
  return (std::sin((1.0f - t) * angle) * from + std::sin(t * angle) * z) / std::sin(angle);
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  Vec3 d = to - from;
  float len = glm::length(d);
  if (len <= maxStep || len == 0.0f) return to;
  return from + d / len * maxStep;
}

float MoveTowards(float from, float to, float maxStep) {
  if (std::fabs(to - from) <= maxStep) return to;
  return from + (to > from ? maxStep : -maxStep);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  if (dt <= 0.0f) return current;
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // True when the step went past the target: from 0 towards 10, an `out` of 10.2 becomes 10, and
  // the speed is cleared so that the next call does not carry it on.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = 0.0f;
  }
  return out;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
  // From 350 to 10 the difference -340 becomes 20, so the goal is 370; results can therefore lie
  // outside [0, 360).
  float delta = std::fmod(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return SmoothDamp(current, current + delta, velocity, smoothTime, dt);
}

}  // namespace tz
