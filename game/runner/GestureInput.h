// Turns gestures into the hero's four commands: a drag past the swipe distance is a swipe
// (the first one of a gesture may be queued by a busy hero; later ones of the same gesture
// may not), arrow keys are swipes, and a double tap starts the hoverboard.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/platform/Input.h"

namespace tz {

class HeroController;

class GestureInput : public Component {
  TZ_COMPONENT(GestureInput)
 public:
  HeroController* hero = nullptr;
  float swipeDistance = 40.0f;  // in pixels of the 480 x 800 reference screen
  float doubleTapTime = 0.3f;
  int doubleTaps = 0;  // double taps seen
  // False where the main page reads the touches itself (with the saved sensitivity): only
  // the keys and the controller are read here then.
  bool readPointers = true;

  void Update() override;

 private:
  void Command(int dir, bool first);
  bool down_ = false;
  Vec2 start_{0.0f};
  bool swipedThisGesture_ = false;
  float lastTapTime_ = -10.0f;
  bool moved_ = false;
};

}  // namespace tz
