/*
 * Shows one upgrade row's next price and level, both worked out afresh from the stored level on
 * each LoadDataNow. It changes no level itself, so whoever does must call LoadDataNow again.
 */
#include "game/progression/UpgradesController.h"

#include <cmath>

#include "engine/core/World.h"
#include "game/core/Modules.h"
#include "game/progression/ShopRules.h"

namespace tz {

TZ_REFLECT(UpgradesController) {
  t.Field("codeItem", &UpgradesController::codeItem)
      .Field("progressBox", &UpgradesController::progressBox)
      .Field("textCost", &UpgradesController::textCost)
      .Field("textNote", &UpgradesController::textNote)
      .Field("maxCost", &UpgradesController::maxCost)
      .Method("LoadDataNow", &UpgradesController::LoadDataNow);
}

void UpgradesController::Start() {
  if (textNote) textNote->gameObject()->SetActive(false);
  LoadDataNow();
}

void UpgradesController::LoadDataNow() {
  const int32_t* level = ShopRules::LevelOf(codeItem);
  // An unknown code leaves the widgets as they were.
  if (!level) return;
  float cost = ShopRules::UpgradePrice(*level, maxCost);
  // Written as plain whole digits because the shop page parses this label back into a number.
  if (textCost) textCost->text = std::to_string(static_cast<long long>(std::floor(cost)));
  // The test avoids dividing by zero, and the cast keeps the fraction: level 3 of 6 fills 0.5.
  if (progressBox && Modules::maxLevelItem > 0)
    progressBox->fillAmount = static_cast<float>(*level) / Modules::maxLevelItem;
}

}  // namespace tz
