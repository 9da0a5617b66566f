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

// The root of a user-interface tree, drawn over the 3D world. Canvases draw in the order of
// sortingOrder (then creation); inside one, objects draw in hierarchy order, children over
// their parent.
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

// Fades and switches off input for a whole subtree (panels fade in and out through it).
class CanvasGroup : public Component {
  TZ_COMPONENT(CanvasGroup)
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Children outside this object's rectangle are clipped (scroll views' viewports).
class RectMask : public Component {
  TZ_COMPONENT(RectMask)
 public:
};

// The size a layout group gives this object (negative: keep the object's own size).
class LayoutElement : public Component {
  TZ_COMPONENT(LayoutElement)
 public:
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  bool ignoreLayout = false;
};

// Places the active children one after another, top to bottom (vertical) or left to right,
// and with fitContent grows this object to hold them (the rows of a scrolling list).
class LayoutGroup : public Component {
 public:
  float spacing = 0.0f;
  Vec4 padding{0.0f};            // left, right, top, bottom
  bool childForceExpand = true;  // children span the group across the flow
  bool fitContent = true;
  virtual bool vertical() const = 0;
  // The length along the flow that the children take, padding included.
  float ContentLength() const;
  // Sets the children's anchors, pivots, sizes and positions.
  void Arrange();
};

class VerticalLayoutGroup : public LayoutGroup {
  TZ_COMPONENT(VerticalLayoutGroup)
 public:
  bool vertical() const override { return true; }
};

class HorizontalLayoutGroup : public LayoutGroup {
  TZ_COMPONENT(HorizontalLayoutGroup)
 public:
  bool vertical() const override { return false; }
};

}  // namespace tz
