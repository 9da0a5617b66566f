// Reads the frame's input for the hero: the steering keys (from a keyboard, a game controller
// or the bot) and, where `readPointers` is set, the finger's touches, all through the one
// `GestureClassifier`, into the hero's commands. The swipe distance is `swipeDistance`
// reference pixels as authored, changed by the saved sensitivity (`Modules::valueSensitivity`)
// and scaled to the real screen (`Input::screenSize`).
#pragma once
#include "engine/core/Reflection.h"
#include "engine/platform/Input.h"
#include "game/runner/GestureClassifier.h"

namespace tz {

class HeroController;

class GestureInput : public Component {
  TZ_COMPONENT(GestureInput)
 public:
  HeroController* hero = nullptr;
  float swipeDistance = 50.0f;  // reference pixels, before the sensitivity
  int doubleTaps = 0;           // double taps seen
  // False where the main page reads the touches itself (with its own authored distances):
  // only the keys are read here then.
  bool readPointers = true;

  void Update() override;

 private:
  void Send(GestureClassifier::Command c);
  GestureClassifier gesture_;
};

}  // namespace tz
