#include "game/progression/ProgressionTypes.h"

#include "game/progression/ButtonBuyItem.h"
#include "game/progression/ButtonUpgradesItem.h"
#include "game/progression/BuyItemController.h"
#include "game/progression/ChangeImageClick.h"
#include "game/progression/ListCharacterUse.h"
#include "game/progression/PageConstructHero.h"
#include "game/progression/PageOpenMysteryBox.h"
#include "game/progression/PageShopItems.h"
#include "game/progression/RotateZModels.h"
#include "game/progression/UpgradesController.h"

namespace tz {

void RegisterProgressionTypes() {
  PageShopItems::StaticType();
  BuyItemController::StaticType();
  ButtonBuyItem::StaticType();
  UpgradesController::StaticType();
  ButtonUpgradesItem::StaticType();
  PageOpenMysteryBox::StaticType();
  PageConstructHero::StaticType();
  ChangeImageClick::StaticType();
  RotateZModels::StaticType();
  ListCharacterUse::StaticType();
}

}  // namespace tz
