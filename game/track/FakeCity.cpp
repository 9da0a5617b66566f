#include "game/track/FakeCity.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Modules.h"
#include "game/track/TerrainController.h"

namespace tz {

TZ_REFLECT(FakeCity) {
  t.Field("looks", &FakeCity::looks).Field("sceneShown", &FakeCity::sceneShown);
}

void FakeCity::Awake() {
  if (!Modules::panelFakeCity) Modules::panelFakeCity = gameObject();
}

void FakeCity::OnDestroy() {
  if (Modules::panelFakeCity == gameObject()) Modules::panelFakeCity = nullptr;
}

void FakeCity::Update() {
  // The stream is found once by the main camera's name and kept while it lives.
  if (!terrain_ || terrainLife_.expired()) {
    GameObject* cam = world().Find("MainCamera");
    terrain_ = cam ? cam->GetComponent<TerrainController>() : nullptr;
    terrainLife_ = terrain_ ? terrain_->lifeToken() : std::weak_ptr<void>();
  }
  int scene = terrain_ ? terrain_->indexScenesNow : 0;
  if (scene == sceneShown) return;
  // On the bonus road the backdrop is hidden; a bonus scene without a look keeps the last one.
  if (scene < 0 || scene >= static_cast<int>(looks.size()) || looks[scene].empty()) return;
  sceneShown = scene;
  for (GameObject* child : gameObject()->children()) {
    bool on = child->name() == looks[scene];
    child->SetActive(on);
    // A theme may bring its own light, sky and fog.
    if (auto* look = on ? child->GetComponent<WorldLook>() : nullptr) look->Apply();
  }
}

}  // namespace tz
