/*
 * Adds a small turn to the local rotation each fixed step: at 100 degrees per second, a 0.02 s
 * step adds 2 degrees.
 */
#include "game/track/RotateQuads.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace tz {

TZ_REFLECT(RotateQuads) { t.Field("speedRotate", &RotateQuads::speedRotate); }

void RotateQuads::FixedUpdate() {
  float a = glm::radians(speedRotate * world().clock().fixedDeltaTime);
  Transform& tr = transform();
  tr.setLocalRotation(tr.localRotation() * glm::angleAxis(a, Vec3(0, 0, 1)));
}

}  // namespace tz
