/*
 * Keeps one turn angle, advances it each frame and rebuilds the rotation from originAngle, so
 * rounding errors do not pile up in the transform.
 */
#include "game/progression/RotateZModels.h"

#include <cmath>

#include "engine/core/World.h"

namespace tz {

TZ_REFLECT(RotateZModels) {
  t.Field("speedRotate", &RotateZModels::speedRotate)
      .Field("originAngle", &RotateZModels::originAngle)
      .Field("angle", &RotateZModels::angle)
      .Method("ResetAngle", &RotateZModels::ResetAngle);
}

namespace {
void Apply(Transform& t, Vec3 origin, float angle) {
  // The turn multiplies from the left, so it acts after the rest rotation; swapped, it would
  // follow the object's own tilted axis.
  t.setLocalRotation(glm::angleAxis(glm::radians(angle), Vec3(0.0f, 1.0f, 0.0f)) *
                     QuatFromEuler(origin));
}
}  // namespace

void RotateZModels::Update() {
  // Wraps the angle: 350 plus 40 x 0.5 s gives 370, stored as 10. fmod keeps the sign, so a
  // negative speed can leave -10, which the next line makes 350.
  angle = std::fmod(angle + speedRotate * world().clock().deltaTime(), 360.0f);
  if (angle < 0.0f) angle += 360.0f;
  Apply(transform(), originAngle, angle);
}

void RotateZModels::OnDisable() { ResetAngle(); }

void RotateZModels::ResetAngle() {
  angle = 0.0f;
  Apply(transform(), originAngle, angle);
}

}  // namespace tz
