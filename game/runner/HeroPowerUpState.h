// What the hero carries of its power-ups: the hoverboard copies, the balloon it holds and the
// challenge letter it took last. The power-ups' flags and durations are the registry's
// (`Modules::useMagnet`...), their timers the head-up display's. Part of HeroController
// (HeroItems.cpp).
#pragma once
#include <string>

#include "engine/core/Object.h"

namespace tz {

struct HeroPowerUpState {
  GameObject* skisNow = nullptr;          // the hoverboard copy attached by the last start
  GameObject* skisHide = nullptr;         // the hoverboard copy hidden during a flight
  std::string valueChallenge;             // the challenge letter picked up last
  int indexChallenge = -1;                // its place in the challenge word
  GameObject* myHotAirBalloon = nullptr;  // the balloon copy the hero holds in a climb
};

}  // namespace tz
