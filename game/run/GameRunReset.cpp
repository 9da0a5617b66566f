/*
 * Carries out two steps of a run reset by finding the component on an object that Modules points
 * to and calling it.
 */
#include "game/run/GameRunReset.h"

#include "engine/core/Log.h"
#include "game/core/Modules.h"
#include "game/online/LoadListEnemy.h"
#include "game/track/HighItemsController.h"

namespace tz {

GameRunReset& GameRunReset::Instance() {
  static GameRunReset reset;
  return reset;
}

void GameRunReset::RestartRivals() {
  GameObject* resources = Modules::listResources;
  // No object yet means nothing to restart, so this returns quietly; an object without the
  // component is logged at debug level.
  if (!resources) return;
  if (auto* rivals = resources->GetComponent<LoadListEnemy>())
    rivals->CallStart();
  else
    Log().debug("'{}' has no LoadListEnemy: the rival list does not start again",
                resources->name());
}

void GameRunReset::ResetRaisedItems() {
  GameObject* pool = Modules::poolOthers;
  // The same two cases apply to the pool, and neither stops the rest of the reset.
  if (!pool) return;
  if (auto* items = pool->GetComponent<HighItemsController>())
    items->ResetAllItems();
  else
    Log().debug("'{}' has no HighItemsController: no raised pickups to put back", pool->name());
}

}  // namespace tz
