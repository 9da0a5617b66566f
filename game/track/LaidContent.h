// When an obstacle or pickup laid with its segment decides whether it shows, and the
// replacement that takes its place.
#pragma once
#include "engine/core/Object.h"

namespace tz {

// A jetpack or head-start flight is under way (short obstacles and ground pickups give way).
bool ContentInFlight();
// The game states decide whether a content laid now is decided at all: during play always;
// in the menu, the walk-in and a scene flight only when it lies beyond rangeTakeOff (so
// nothing pops up right in front of the hero); on the bonus road while it runs. `near` is the
// z of its end nearest the hero.
bool ContentMayDecide(float near);
// A replacement that takes a content's place: switched on and armed.
void ArmReplacement(GameObject* other);

}  // namespace tz
