#include "game/track/TrackScriptHooks.h"

#include "engine/core/ScriptHooks.h"
#include "engine/core/World.h"
#include "game/core/Modules.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

namespace tz {

namespace {

// The track, when the scene has one: its counters and the laid segments in lay order. A scene
// with the pool but no stream (the loading scene) shows the pool's progress only.
void WriteTrack(World& w, ScriptHooks::Line& line) {
  std::vector<TerrainController*> streams = w.InstancesInTreeOrder<TerrainController>();
  TerrainController* terrain = streams.empty() ? nullptr : streams.front();
  CreatePoolTerrains* pool = terrain ? terrain->poolTerrains : nullptr;
  if (!pool && Modules::poolTerrains)
    pool = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
  if (!terrain && !pool) return;
  ScriptHooks::Line track;
  if (terrain) {
    track["indexScenesNow"] = terrain->indexScenesNow;
    track["runCodeTerrain"] = terrain->runCodeTerrain;
    track["runFront"] = terrain->runFront;
  }
  track["poolProgress"] = pool ? pool->GetPercent() : 0.0f;
  ScriptHooks::Line laid = ScriptHooks::Line::array();
  if (terrain)
    for (GameObject* g : terrain->listShowTerrain) {
      TerrainInformation* info = TerrainController::Info(g);
      ScriptHooks::Line seg;
      seg["code"] = info ? info->codeTerrain : std::string();
      seg["z"] = g->transform().position().z;
      seg["length"] = info ? info->lengthTerrain : 0.0f;
      laid.push_back(seg);
    }
  track["laid"] = laid;
  line["track"] = track;
}

}  // namespace

void RegisterTrackScriptHooks() {
  ScriptHooks::AddSection(ScriptHooks::kTrack, "track", WriteTrack);
}

}  // namespace tz
