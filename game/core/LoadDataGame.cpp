#include "game/core/LoadDataGame.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "game/core/Modules.h"
#include "game/core/SaveLoadData.h"

namespace tz {

namespace {
constexpr int32_t kMaxCountedStarts = 1000;
}

TZ_REFLECT(LoadDataGame) { t.Field("listResources", &LoadDataGame::listResources); }

void LoadDataGame::Awake() {
  if (!loaded_) {
    loaded_ = true;
    // The screen's sleep time-out is left to the device's own setting: the platform layer
    // never overrides it. A start always runs at normal speed.
    world().clock().timeScale = 1.0f;

    Preferences* store = game::SaveLoadData::GetPreferences();
    Modules::totalUseGame = store ? store->GetInt("SaveTotalUseGame", 0) : 0;
    if (Modules::totalUseGame == 0) {
      Modules::SaveNewDateTime("GetSkis");
      Modules::SaveNewDateTime("GetKey");
    }
    // Counted in 64 bits: a stored count at the top of the range must not overflow.
    int64_t uses = static_cast<int64_t>(Modules::totalUseGame) + 1;
    Modules::totalUseGame = static_cast<int32_t>(std::min<int64_t>(uses, kMaxCountedStarts));
    if (store) {
      store->SetInt("SaveTotalUseGame", Modules::totalUseGame);
      store->SaveInBackground();
    }

    Modules::LoadDataSave();
  }
  if (listResources) Modules::listResources = listResources;
}

LoadDataGame* LoadDataGame::CreateStartup(World& world) {
  loaded_ = false;
  GameObject* g = world.CreateObject("LoadDataGame");
  return g->AddComponent<LoadDataGame>();
}

}  // namespace tz
