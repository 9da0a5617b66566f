/*
 * Shared rules for laid obstacles and pickups, read from the flight flags and game state in
 * Modules.
 */
#include "game/track/LaidContent.h"

#include "game/core/Modules.h"
#include "game/track/BarrierController.h"
#include "game/track/ItemInformation.h"

namespace tz {

bool ContentInFlight() { return Modules::useRocket || Modules::useCable; }

bool ContentMayDecide(float near) {
  // The comparison is strict: content exactly at rangeTakeOff is not far enough.
  auto far = [&] { return near > Modules::rangeTakeOff; };
  switch (Modules::statusGame) {
    case StatusGame::play:
      return true;
    case StatusGame::menu:
    case StatusGame::start:
    case StatusGame::flyScene:
      return far();
    case StatusGame::bonusEffect:
      return Modules::useBonus || far();
    default:
      return false;
  }
}

void ArmReplacement(GameObject* other) {
  if (!other) return;
  // Switched on first, because CallStart may switch it off again. A replacement pickup that loses
  // its own roll arms its own replacement in turn.
  other->SetActive(true);
  if (auto* b = other->GetComponent<BarrierController>()) {
    b->CallStart();
  } else if (auto* i = other->GetComponent<ItemInformation>()) {
    i->CallStart();
  } else {
    for (GameObject* ch : other->children()) {
      ch->SetActive(true);
      if (auto* ci = ch->GetComponent<ItemInformation>()) ci->CallStart();
    }
  }
}

}  // namespace tz
