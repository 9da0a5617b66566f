/*
 * Recomputes the emitter's angle from the current screen size on each update, so a resize needs no
 * event.
 */
#include "game/track/RotateParticleSpeed.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"

namespace tz {

TZ_REFLECT(RotateParticleSpeed) { t.Field("numChange", &RotateParticleSpeed::numChange); }

float RotateParticleSpeed::AngleFor(float numChange, int width, int height) {
  int q = height > 0 ? width / height : 0;  // whole numbers: 0 on a portrait screen
  // With numChange 15 a ratio of 0 gives -135, 1 gives -110, and 2 gives -85, which the clamp
  // brings back to -110.
  float angle = (-120.0f - numChange) + numChange * static_cast<float>(q) * 1.6666666f;
  return std::clamp(angle, -135.0f, -110.0f);
}

void RotateParticleSpeed::Update() {
  Vec2 s = Input::Of(world()).screenSize;
  float angle = AngleFor(numChange, static_cast<int>(s.x), static_cast<int>(s.y));
  transform().setEulerAngles({0.0f, angle, 0.0f});
}

}  // namespace tz
