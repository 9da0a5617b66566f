/*
 * Places the object relative to its target and turns it towards a point ahead. Start snaps into
 * position with a blend of 1, then each LateUpdate eases by a share that depends on the frame
 * time. Without a live target nothing moves.
 */
#include "engine/render/CameraFollow.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/PortableMath.h"
#include "engine/core/World.h"
#include "engine/platform/Image.h"

namespace tz {

TZ_REFLECT(CameraFollow) {
  t.Field("target", &CameraFollow::target).Field("offset", &CameraFollow::offset);
  t.Field("lookAhead", &CameraFollow::lookAhead)
      .Field("lateralFollow", &CameraFollow::lateralFollow);
  t.Field("smoothing", &CameraFollow::smoothing);
}

void CameraFollow::Start() { Place(1.0f); }

void CameraFollow::LateUpdate() {
  float dt = world().clock().deltaTime();
  // The exponential makes the easing independent of frame rate: smoothing 8 at 1/60 s covers about
  // 12.5% of the remaining gap.
  Place(smoothing <= 0.0f ? 1.0f : 1.0f - std::exp(-smoothing * dt));
}

void CameraFollow::Place(float blend) {
  if (!target || target->destroyed()) return;
  Vec3 t = target->transform().position();
  Vec3 followed{t.x * lateralFollow, t.y, t.z};
  Vec3 want = followed + offset;
  Vec3 now = transform().position();
  // Along the run the camera keeps its distance exactly; across and up it eases in.
  Vec3 p{now.x + (want.x - now.x) * blend, now.y + (want.y - now.y) * blend, want.z};
  transform().setPosition(p);
  Vec3 look = Vec3{t.x * lateralFollow, t.y * 0.5f, t.z} + lookAhead - p;
  if (glm::dot(look, look) < 1e-8f) return;
  // Turn +z towards the point, +y kept up.
  Vec3 f = glm::normalize(look);
  Vec3 r = glm::cross(Vec3(0, 1, 0), f);
  // Looking straight up or down leaves no sideways axis to normalize, so the previous rotation
  // stays.
  if (glm::dot(r, r) < 1e-8f) return;
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  transform().setRotation(glm::quat_cast(m));
}

}  // namespace tz
