/*
 * Runs the load as a chain of timed calls: CallStart, CallRun one second later, CheckProgress
 * every 0.02 seconds until the pool reports itself full, and NextScene 1.2 seconds after that.
 * Each step schedules the next by its method name, so a step that returned without doing so would
 * leave the player on the loading scene.
 */
#include "game/screens/LoadController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/Modules.h"
#include "game/screens/RunEffectPanel.h"
#include "game/track/CreatePoolTerrains.h"

namespace tz {

TZ_REFLECT(LoadController) {
  t.Field("nameSceneLoad", &LoadController::nameSceneLoad)
      .Field("poolTerrains", &LoadController::poolTerrains)
      .Field("poolOthers", &LoadController::poolOthers)
      .Field("imgProgress", &LoadController::imgProgress)
      .Field("colorStart", &LoadController::colorStart)
      .Field("colorEnd", &LoadController::colorEnd)
      .Field("effectPanel", &LoadController::effectPanel)
      .Method("CallStart", &LoadController::CallStart)
      .Method("CallRun", &LoadController::CallRun)
      .Method("CheckProgress", &LoadController::CheckProgress)
      .Method("NextScene", &LoadController::NextScene);
}

void LoadController::Start() { CallStart(); }

void LoadController::CallStart() {
  // Both links are written even when null, so Modules does not keep a pool from before this load.
  Modules::poolTerrains = poolTerrains;
  Modules::poolOthers = poolOthers;
  // Both pools serve every later scene.
  SceneManager& scenes = SceneManager::Of(world());
  if (poolTerrains) scenes.DontDestroyOnLoad(poolTerrains);
  if (poolOthers) scenes.DontDestroyOnLoad(poolOthers);
  if (imgProgress) {
    imgProgress->fillAmount = 0.0f;
    imgProgress->color = colorStart;
  }
  Invoke("CallRun", 1.0f);
}

void LoadController::CallRun() {
  if (auto* pool = poolTerrains ? poolTerrains->GetComponent<CreatePoolTerrains>() : nullptr)
    pool->CallStart();
  else
    Log().error("loading: no segment pool to build; the main scene follows without one");
  // Scheduled with or without a pool, so a missing pool does not stop the chain.
  Invoke("CheckProgress", 0.02f);
}

Vec4 LoadController::ColorAt(float fill) const {
  // The clamp keeps the mix between the two colours; with the default ones a fill of 0.5 gives
  // (0.6, 0.6, 0.2, 1).
  return glm::mix(colorStart, colorEnd, std::clamp(fill, 0.0f, 1.0f));
}

void LoadController::CheckProgress() {
  // Without a pool there is nothing to wait for: the bar counts as full.
  auto* pool = poolTerrains ? poolTerrains->GetComponent<CreatePoolTerrains>() : nullptr;
  float fill = pool ? pool->GetPercent() : 1.0f;
  if (imgProgress) {
    imgProgress->fillAmount = fill;
    imgProgress->color = ColorAt(fill);
  }
  if (fill >= 1.0f) {
    if (effectPanel) {
      effectPanel->SetActive(true);
      // A panel without its open-and-close effect just shows.
      if (auto* effect = effectPanel->GetComponent<RunEffectPanel>()) effect->CallClose();
    }
    // Slightly longer than RunEffectPanel's default timeRun of 1.1 seconds. CheckProgress does not
    // schedule itself again here, so NextScene is requested once.
    Invoke("NextScene", 1.2f);
  } else {
    Invoke("CheckProgress", 0.02f);
  }
}

void LoadController::NextScene() {
  CancelInvoke();
  SceneManager::Of(world()).LoadScene(nameSceneLoad);
}

}  // namespace tz
