// Registry dumps: one JSON object per line with the time, the frame, a label, every scalar
// field of the registry, the hero's position and fields, and the saved progress as stored.
#include <nlohmann/json.hpp>
#include <variant>

#include "ClientApp.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "game/core/Modules.h"
#include "game/core/SaveLoadData.h"
#include "game/runner/Autopilot.h"
#include "game/runner/HeroController.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

namespace tz::client {

void ClientApp::WriteDump(const std::string& label) {
  if (!dump_) return;
  nlohmann::ordered_json line;
  line["t"] = now_;
  line["frame"] = frame_;
  line["label"] = label;
  line["scene"] = SceneManager::Of(*world_).activeScene();
  line["Modules"] = Modules::DumpScalars();
  // What the world holds: a run that keeps making objects or tasks shows it here.
  line["world"] = {{"objects", world_->liveObjectCount()}, {"tasks", world_->taskCount()}};
  nlohmann::ordered_json hero = nlohmann::ordered_json::object();
  if (HeroController* h = Hero()) {
    Vec3 p = h->transform().position();
    hero["x"] = p.x;
    hero["y"] = p.y;
    hero["z"] = p.z;
    for (const FieldInfo* f : h->type()->AllFields()) hero[f->name] = f->get(*h);
  }
  line["hero"] = hero;
  // Every stored key, the scrambled copies too: texts as texts, plain integers as numbers.
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
  if (const Preferences* store = game::SaveLoadData::GetPreferences())
    for (const auto& [key, value] : store->Values())
      std::visit([&, &k = key](const auto& v) { prefs[k] = v; }, value);
  line["prefs"] = prefs;
  // The track, when the scene has one: its counters and the laid segments in lay order. A
  // scene with the pool but no stream (the loading scene) shows the pool's progress only.
  TerrainController* terrain = nullptr;
  for (GameObject* r : world_->roots())
    if ((terrain = r->GetComponentInChildren<TerrainController>(true))) break;
  CreatePoolTerrains* pool = terrain ? terrain->poolTerrains : nullptr;
  if (!pool && Modules::poolTerrains) pool = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
  if (terrain || pool) {
    nlohmann::ordered_json track;
    if (terrain) {
      track["indexScenesNow"] = terrain->indexScenesNow;
      track["runCodeTerrain"] = terrain->runCodeTerrain;
      track["runFront"] = terrain->runFront;
    }
    track["poolProgress"] = pool ? pool->GetPercent() : 0.0f;
    nlohmann::ordered_json laid = nlohmann::ordered_json::array();
    if (terrain)
      for (GameObject* g : terrain->listShowTerrain) {
        TerrainInformation* info = TerrainController::Info(g);
        nlohmann::ordered_json seg;
        seg["code"] = info ? info->codeTerrain : std::string();
        seg["z"] = g->transform().position().z;
        seg["length"] = info ? info->lengthTerrain : 0.0f;
        laid.push_back(seg);
      }
    track["laid"] = laid;
    line["track"] = track;
  }
  // The bot's counters, when it plays.
  for (GameObject* r : world_->roots())
    if (auto* bot = r->GetComponent<Autopilot>()) {
      nlohmann::ordered_json a;
      for (const FieldInfo* f : bot->type()->AllFields())
        if (f->kind == FieldKind::Value) a[f->name] = f->get(*bot);
      line["autopilot"] = a;
      break;
    }
  // A stored text may hold any bytes: ones that are not UTF-8 are replaced, not thrown on.
  (*dump_) << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  dump_->flush();
}

}  // namespace tz::client
