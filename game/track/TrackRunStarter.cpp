/*
 * Brings up a run in three engine callbacks: Awake publishes the scene's objects in Modules, Start
 * begins the pool's building, and Update polls the pool until it is complete, then starts the run
 * once. runStarted latches that step, so later updates return at the first check.
 */
#include "game/track/TrackRunStarter.h"

#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"

namespace tz {

TZ_REFLECT(TrackRunStarter) {
  t.Field("poolTerrains", &TrackRunStarter::poolTerrains)
      .Field("terrain", &TrackRunStarter::terrain)
      .Field("hero", &TrackRunStarter::hero)
      .Field("panelGameGuide", &TrackRunStarter::panelGameGuide)
      .Field("poolOthers", &TrackRunStarter::poolOthers)
      .Field("runStarted", &TrackRunStarter::runStarted);
}

void TrackRunStarter::Awake() {
  // Published before any Start, so the stream finds the pool when it starts.
  if (poolTerrains) Modules::poolTerrains = poolTerrains;
  if (panelGameGuide) Modules::panelGameGuide = panelGameGuide;
  if (poolOthers) Modules::poolOthers = poolOthers;
}

void TrackRunStarter::Start() {
  if (poolTerrains)
    if (auto* pool = poolTerrains->GetComponent<CreatePoolTerrains>()) pool->CallStart();
}

void TrackRunStarter::Update() {
  if (runStarted || !poolTerrains) return;
  auto* pool = poolTerrains->GetComponent<CreatePoolTerrains>();
  // Nothing has been changed yet at this point, so an incomplete pool just means another try on
  // the next Update.
  if (!pool || pool->GetPercent() < 1.0f) return;
  runStarted = true;
  Modules::ResetGame();
  if (terrain) terrain->ResetTerrain();
  if (hero) {
    Modules::mainCharacter = hero->gameObject();
    hero->gameObject()->SetActive(true);
    hero->ReStart();
  }
  Modules::statusGame = StatusGame::play;
}

}  // namespace tz
