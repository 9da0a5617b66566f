/*
 * Fills a shop row's count label with the line ShopRules::CountLine builds for codeItem;
 * LoadDataNow can be called again whenever the count changes.
 */
#include "game/progression/BuyItemController.h"

#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/progression/ShopRules.h"

namespace tz {

TZ_REFLECT(BuyItemController) {
  t.Field("codeItem", &BuyItemController::codeItem)
      .Field("textTotal", &BuyItemController::textTotal)
      .Method("LoadDataNow", &BuyItemController::LoadDataNow);
}

void BuyItemController::LoadDataNow() {
  AllLanguages::SetLabelText(textTotal, ShopRules::CountLine(codeItem), LangFont::B);
}

}  // namespace tz
