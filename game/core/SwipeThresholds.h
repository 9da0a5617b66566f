// The reader of the player's swipes (the main page, in the screens module above the registry)
// as the registry's saved swipe sensitivity sees it: the component on the main camera that
// carries this interface has its swipe distances set from the saved value.
#pragma once

namespace tz {

class SwipeThresholds {
 public:
  // Sets the swipe distances to the authored ones plus `offset` reference pixels.
  virtual void SetSwipeOffset(float offset) = 0;

 protected:
  ~SwipeThresholds() = default;
};

}  // namespace tz
