// Layout of user-interface objects on a canvas. A canvas is a 480 x 800 reference screen
// (scaled to the real screen by width, height or a blend of both) whose coordinates grow
// right and up from its bottom-left corner. Under it each object's rectangle follows its
// RectTransform: anchors (a share of the parent's rectangle, 0..1 on each axis), a pivot
// (the point of its own rectangle that its position places), a size added to the anchors'
// span, and the object's Transform: local position = position of the pivot relative to the
// anchors' reference point, local scale and z rotation about the pivot. An object without a
// RectTransform fills its parent.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class RectTransform : public Component {
  TZ_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 sizeDelta{100.0f};

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);
  // Stretches over the whole parent with no margins.
  void Stretch();
};

}  // namespace tz

// The canvas and the layout components beside it, so one include lays out a canvas.
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/VerticalLayoutGroup.h"
