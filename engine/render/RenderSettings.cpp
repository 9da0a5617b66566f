/*
 * Looks up the World's settings and, when absent, adds default ones it then owns.
 */
#include "engine/render/RenderSettings.h"

namespace tz {

RenderSettings& RenderSettings::Of(World& world) {
  if (auto* s = world.GetSystem<RenderSettings>()) return *s;
  return *world.AddSystem(std::make_unique<RenderSettings>());
}

}  // namespace tz
