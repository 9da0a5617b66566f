#include "game/run/TrackRunStarter.h"

#include "game/core/Modules.h"
#include "game/runner/BeginRun.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"

namespace tz {

TZ_REFLECT(TrackRunStarter) {
  t.Field("poolTerrains", &TrackRunStarter::poolTerrains)
      .Field("terrain", &TrackRunStarter::terrain)
      .Field("hero", &TrackRunStarter::hero)
      .Field("enemy", &TrackRunStarter::enemy)
      .Field("panelGameGuide", &TrackRunStarter::panelGameGuide)
      .Field("poolOthers", &TrackRunStarter::poolOthers)
      .Field("runStarted", &TrackRunStarter::runStarted);
}

void TrackRunStarter::Awake() {
  // Published before any Start, so the stream finds the pool when it starts. In the main
  // scene the loading scene has published (and built) the pool already.
  if (poolTerrains) Modules::poolTerrains = poolTerrains;
  if (panelGameGuide) Modules::panelGameGuide = panelGameGuide;
  if (poolOthers) Modules::poolOthers = poolOthers;
}

CreatePoolTerrains* TrackRunStarter::Pool() const {
  GameObject* g = poolTerrains ? poolTerrains : Modules::poolTerrains;
  return g ? g->GetComponent<CreatePoolTerrains>() : nullptr;
}

void TrackRunStarter::Start() {
  // A pool the loading scene built (or is building) is not started again.
  if (CreatePoolTerrains* pool = Pool(); pool && !pool->mesStart) pool->CallStart();
}

void TrackRunStarter::Update() {
  if (runStarted) return;
  CreatePoolTerrains* pool = Pool();
  if (!pool || pool->GetPercent() < 1.0f) return;
  runStarted = true;
  BeginRun(hero, enemy, terrain);
}

}  // namespace tz
