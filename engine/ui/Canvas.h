// The root of a user-interface tree, drawn over the 3D world. Canvases draw in the order of
// sortingOrder (then creation); inside one, objects draw in hierarchy order, children over
// their parent.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class Canvas : public Component {
  TZ_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;
  Vec2 referenceResolution{480.0f, 800.0f};
  // 0: the canvas is always reference-wide (taller screens get more height); 1: always
  // reference-high; between: a blend in log scale.
  float matchWidthOrHeight = 0.0f;

  void OnEnable() override;
  void OnDisable() override;
  // Canvas units per screen pixel and the canvas size, for a screen of `screen` pixels.
  float ScaleFor(Vec2 screen) const;
  Vec2 SizeFor(Vec2 screen) const { return screen / ScaleFor(screen); }
};

}  // namespace tz
