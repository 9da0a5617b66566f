// Small calls the screens make on scene objects: an animator's triggers, the running hero, and
// the push that settles a panel or button in its column.
#pragma once
#include <string>

#include "engine/core/Reflection.h"

namespace tz {

class HeroController;

// Fires a trigger on the object's animator, when it has one.
void FireTrigger(GameObject* g, const std::string& trigger);
void ResetTrigger(GameObject* g, const std::string& trigger);
// The running hero (the registry's main character), whose power-up operations the timer
// panels and item buttons call; null when there is none.
HeroController* RunningHero();
// The push down that settles a timer panel or an item button (a 2D body) in its column.
void PushDownInColumn(GameObject* g);

}  // namespace tz
