// A scrolling view: dragging moves `content` inside `viewport` (this object when empty,
// which should carry a RectMask), with inertia after the finger lifts and an elastic pull
// back when the content is dragged past its ends.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/UiHandler.h"

namespace tz {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component, public UiHandler {
  TZ_COMPONENT(ScrollRect)
 public:
  GameObject* content = nullptr;
  GameObject* viewport = nullptr;
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed kept after one second
  Vec2 velocity{0.0f};              // canvas units per second, not saved

  bool TakesDrag() const override { return true; }
  void OnBeginDrag(const UiPointer& p) override;
  void OnDrag(const UiPointer& p) override;
  void OnEndDrag(const UiPointer& p) override;
  void LateUpdate() override;
  bool dragging() const { return dragging_; }
  // 0 at the top (or left) end, 1 at the bottom (or right) end of the content.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float t);

 private:
  GameObject* View() const { return viewport ? viewport : gameObject(); }
  Vec2 Offset(Vec2 delta) const;  // move that brings the content back inside the view
  Vec2 ContentPosition() const;
  void SetContentPosition(Vec2 p);
  bool dragging_ = false;
  Vec2 pointerStart_{0.0f}, contentStart_{0.0f}, prevPosition_{0.0f};
};

}  // namespace tz
