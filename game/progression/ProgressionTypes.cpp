#include "game/progression/ProgressionTypes.h"

#include "game/progression/ButtonBuyItem.h"
#include "game/progression/ButtonUpgradesItem.h"
#include "game/progression/BuyItemController.h"
#include "game/progression/ChallengeController.h"
#include "game/progression/MissionProgress.h"
#include "game/progression/MissionResources.h"
#include "game/progression/MissionsController.h"
#include "game/progression/MissionsIntrospection.h"
#include "game/progression/PageOpenMysteryBox.h"
#include "game/progression/PageShopItems.h"
#include "game/progression/UpgradesController.h"

namespace tz {

void RegisterProgressionTypes() {
  PageShopItems::StaticType();
  BuyItemController::StaticType();
  ButtonBuyItem::StaticType();
  UpgradesController::StaticType();
  ButtonUpgradesItem::StaticType();
  PageOpenMysteryBox::StaticType();
  MissionsController::StaticType();
  ChallengeController::StaticType();
  MissionResources::StaticType();
  MissionProgress::Install();
  RegisterMissionsIntrospection();
}

}  // namespace tz
