/*
 * Once per update, feeds the frame's pointer events and then its keys through the classifier, and
 * hands each resulting command to Send, which counts double taps and calls the hero.
 */
#include "game/runner/GestureInput.h"

#include "game/core/Modules.h"
#include "game/core/SwipeSensitivity.h"
#include "game/runner/HeroController.h"

namespace tz {

TZ_REFLECT(GestureInput) {
  t.Field("hero", &GestureInput::hero)
      .Field("swipeDistance", &GestureInput::swipeDistance)
      .Field("doubleTaps", &GestureInput::doubleTaps)
      .Field("readPointers", &GestureInput::readPointers);
}

// The count goes by the command, whichever source it came from, and rises even while hero is null.
void GestureInput::Send(GestureClassifier::Command c) {
  if (c.command == HeroCommand::none) return;
  if (c.command == HeroCommand::hoverboard) ++doubleTaps;
  if (hero) hero->Command(c.command, c.first);
}

void GestureInput::Update() {
  Input& in = Input::Of(world());
  if (readPointers) {
    float dist = swipeDistance + SwipeDistanceOffset(Modules::valueSensitivity);
    float now = world().clock().time();
    for (const PointerEvent& e : in.pointerEvents())
      Send(gesture_.Feed(e, now, in.screenSize, {dist, dist}));
  }
  for (Key k : in.keys()) Send(GestureClassifier::FromKey(k));
}

}  // namespace tz
