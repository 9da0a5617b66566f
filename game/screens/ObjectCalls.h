// Small calls the screens make on a scene object: its animator's triggers, an operation by
// name on its components, and the push that settles a panel or button in its column.
#pragma once
#include <string>

#include "engine/core/Reflection.h"

namespace tz {

// Fires a trigger on the object's animator, when it has one.
void FireTrigger(GameObject* g, const std::string& trigger);
void ResetTrigger(GameObject* g, const std::string& trigger);
// Calls a method by name with literal arguments on every component of `target` that has it
// (the hero's power-up operations are reached this way). False when none has it.
bool SendToComponents(GameObject* target, const std::string& method, const Json& args);
// The push down that settles a timer panel or an item button (a 2D body) in its column.
void PushDownInColumn(GameObject* g);

}  // namespace tz
