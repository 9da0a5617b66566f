// What every drawn widget shares: its colour tint from a button and whether it takes
// pointer presses.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/UiMesh.h"

namespace tz {

// Rect is the widget's rectangle in its local space.
class Graphic : public Component {
 public:
  bool raycastTarget = true;
  Vec4 tint{1.0f};  // set by a button's pressed / disabled look, not saved
  // Canvas units per screen pixel, for sharp text.
  virtual void Populate(UiMesh& mesh, Vec2 rectMin, Vec2 rectMax, float rasterScale) = 0;
};

}  // namespace tz
