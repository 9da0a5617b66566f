/*
 * Finds or adds a world's Input system, and answers whether a key or app event is among those held
 * for the current frame.
 */
#include "engine/platform/Input.h"

#include <algorithm>

namespace tz {

Input& Input::Of(World& world) {
  if (Input* in = world.GetSystem<Input>()) return *in;
  return *world.AddSystem(std::make_unique<Input>());
}

bool Input::KeyPressed(Key k) const {
  return std::find(keys_.begin(), keys_.end(), k) != keys_.end();
}

bool Input::AppEventHappened(AppEvent e) const {
  return std::find(appEvents_.begin(), appEvents_.end(), e) != appEvents_.end();
}

}  // namespace tz
