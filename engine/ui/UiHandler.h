// The pointer-event interface between the user-interface system and its widgets.
#pragma once
#include "engine/core/Math.h"

namespace tz {

// One pointer as the user interface sees it, in canvas units (y up).
struct UiPointer {
  int id = 0;
  Vec2 position{0.0f};
  Vec2 pressPosition{0.0f};
  bool dragging = false;
};

// Implemented by components that take pointer events. The system sends a press to the
// nearest object, from the widget hit upwards, whose handler takes presses, and a drag to
// the nearest one that takes drags (so a drag that starts on a button in a list scrolls the
// list and cancels the button's click).
class UiHandler {
 public:
  virtual ~UiHandler() = default;
  virtual bool TakesPress() const { return false; }
  virtual bool TakesDrag() const { return false; }
  virtual void OnPointerDown(const UiPointer&) {}
  virtual void OnPointerUp(const UiPointer&) {}
  virtual void OnPointerClick(const UiPointer&) {}
  virtual void OnBeginDrag(const UiPointer&) {}
  virtual void OnDrag(const UiPointer&) {}
  virtual void OnEndDrag(const UiPointer&) {}
  virtual void OnDeselect() {}
  // Before the layout pass computes rectangles (a slider places its fill and handle).
  virtual void UiLayout() {}
};

}  // namespace tz
