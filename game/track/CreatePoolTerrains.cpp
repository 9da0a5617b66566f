#include "game/track/CreatePoolTerrains.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/track/TerrainInformation.h"

namespace tz {

TZ_REFLECT(CreatePoolTerrains) {
  t.Field("listTypeTerrain", &CreatePoolTerrains::listTypeTerrain)
      .Field("listSceneTerrain", &CreatePoolTerrains::listSceneTerrain)
      .Field("totalObject", &CreatePoolTerrains::totalObject)
      .Field("runTime", &CreatePoolTerrains::runTime)
      .Field("mesStart", &CreatePoolTerrains::mesStart)
      .Field("indexI", &CreatePoolTerrains::indexI)
      .Field("indexJ", &CreatePoolTerrains::indexJ)
      .Method("CallStart", &CreatePoolTerrains::CallStart)
      .Method("GetPercent", &CreatePoolTerrains::GetPercent);
}

void CreatePoolTerrains::Awake() {
  // The pool serves every scene after the one it is built in.
  SceneManager::Of(world()).DontDestroyOnLoad(gameObject());
}

void CreatePoolTerrains::CallStart() {
  // The pool is made once. Starting it again would make a second copy of every position and
  // append a second set of scenes behind the first, so the scene indices would no longer
  // match the code lists and laid segments would be orphaned.
  if (mesStart) {
    Log().warn("track pool: already {} ({} of {} objects); not started again",
               IsComplete() ? "built" : "being built", runTime, totalObject);
    return;
  }
  indexI = 0;
  indexJ = 0;
  runTime = 0;
  totalObject = 0;
  listTerrainNow.clear();
  for (const ListCodeTerrain& scene : listSceneTerrain)
    totalObject += static_cast<int>(scene.listTerrain.size());
  mesStart = true;
  // Scenes without codes at the front are closed at once so that indexI points at a scene
  // that has a next object to make.
  while (indexI < SceneCount() && listSceneTerrain[indexI].listTerrain.empty()) CloseScene();
}

GameObject* CreatePoolTerrains::FindTemplate(const std::string& code) const {
  for (GameObject* g : listTypeTerrain)
    if (g)
      if (auto* info = g->GetComponent<TerrainInformation>())
        if (info->codeTerrain == code) return g;
  return nullptr;
}

void CreatePoolTerrains::CloseScene() {
  listUseTerrain.emplace_back(std::move(listTerrainNow));
  listTerrainNow.clear();
  indexJ = 0;
  ++indexI;
}

void CreatePoolTerrains::FixedUpdate() {
  if (!mesStart || runTime >= totalObject || indexI >= SceneCount()) return;
  const std::string& code = listSceneTerrain[indexI].listTerrain[indexJ];
  GameObject* made = nullptr;
  if (GameObject* tmpl = FindTemplate(code)) {
    made = world().Clone(tmpl, gameObject());
    made->setName(code);
    if (auto* info = made->GetComponent<TerrainInformation>()) info->GetStart();
    made->SetActive(false);
  } else {
    // The position stays empty and cannot be laid; the scene data must name a template
    // for every code.
    Log().error("track pool: scene " + std::to_string(indexI) + " position " +
                std::to_string(indexJ) + " has code '" + code + "' with no segment template");
    missingCodes_.push_back(code);
  }
  listTerrainNow.push_back(made);
  ++runTime;
  ++indexJ;
  if (indexJ >= static_cast<int>(listSceneTerrain[indexI].listTerrain.size())) {
    CloseScene();
    while (indexI < SceneCount() && listSceneTerrain[indexI].listTerrain.empty()) CloseScene();
  }
}

float CreatePoolTerrains::GetPercent() {
  if (totalObject <= 0) return mesStart ? 1.0f : 0.0f;
  return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

}  // namespace tz
