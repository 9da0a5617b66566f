/*
 * Resets the shared run state first, then restarts the track, the hero and the chaser in that
 * order, and sets the status `play` last, once those calls have returned.
 */
#include "game/runner/BeginRun.h"

#include <string>

#include "engine/ui/Widgets.h"
#include "game/core/Modules.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/track/TerrainController.h"

namespace tz {

void BeginRun(HeroController* hero, EnemyController* enemy, TerrainController* terrain) {
  Modules::ResetGame();
  if (terrain) terrain->ResetTerrain();
  if (hero) {
    Modules::mainCharacter = hero->gameObject();
    hero->gameObject()->SetActive(true);
    hero->ReStart();
  }
  if (enemy) enemy->ReStart(false);
  if (Modules::textCoinPlay) Modules::textCoinPlay->text = std::to_string(Modules::coinPlayer);
  Modules::statusGame = StatusGame::play;
}

}  // namespace tz
