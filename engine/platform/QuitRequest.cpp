/*
 * Looks the system up in the world and adds it when none is found.
 */
#include "engine/platform/QuitRequest.h"

#include <memory>

namespace tz {

QuitRequest& QuitRequest::Of(World& world) {
  if (QuitRequest* q = world.GetSystem<QuitRequest>()) return *q;
  return *world.AddSystem(std::make_unique<QuitRequest>());
}

}  // namespace tz
