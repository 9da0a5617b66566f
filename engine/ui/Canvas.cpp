/*
 * Registers a canvas with its world's UiSystem while enabled and computes its scale for a screen.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/UiSystem.h"

namespace tz {

TZ_REFLECT(Canvas) {
  t.Field("sortingOrder", &Canvas::sortingOrder)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

void Canvas::OnEnable() { UiSystem::Of(world()).AddCanvas(this); }
void Canvas::OnDisable() { UiSystem::Of(world()).RemoveCanvas(this); }

float Canvas::ScaleFor(Vec2 screen) const {
  Vec2 ref = glm::max(referenceResolution, Vec2(1.0f));
  Vec2 s = glm::max(screen, Vec2(1.0f)) / ref;
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms gives a weighted geometric mean: ratios 2 and 8 at 0.5 give 4.
  return std::exp(std::log(s.x) * (1 - m) + std::log(s.y) * m);
}

}  // namespace tz
