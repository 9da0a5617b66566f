/*
 * Finds the World's UI system, or adds an empty one first.
 */
#include "engine/render/ScreenUi.h"

#include <memory>

namespace tz {

ScreenUi& ScreenUi::Of(World& world) {
  if (auto* s = world.GetSystem<ScreenUi>()) return *s;
  return *world.AddSystem(std::make_unique<ScreenUi>());
}

}  // namespace tz
