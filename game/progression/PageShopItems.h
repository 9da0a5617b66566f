// The shop page: the header's coins, keys and best score, two tabs (consumables to buy and
// power-up upgrades), every label in the current language, and the ways out (play, home,
// ranking, the device's back key). The rows do the buying (ButtonBuyItem, ButtonUpgradesItem).
#pragma once
#include <vector>

#include "engine/ui/Widgets.h"
#include "game/screens/PageBase.h"

namespace tz {

class PageShopItems : public PageBase {
  TZ_COMPONENT(PageShopItems)
 public:
  Text* textKey = nullptr;
  Text* textCoin = nullptr;
  Text* textHighScore = nullptr;
  GameObject* panelBuyItem = nullptr;
  GameObject* panelUpgrades = nullptr;
  Text* textBuyItemA = nullptr;
  Text* textBuyItemB = nullptr;
  Text* textUpgradeA = nullptr;
  Text* textUpgradeB = nullptr;
  Text* textSingleUse = nullptr;
  Text* textPlay = nullptr;
  Text* textHome = nullptr;
  std::vector<GameObject*> textBuy;  // the buy buttons' labels
  Text* textHoverboard = nullptr;
  Text* textHoverboardNote = nullptr;
  Text* textChestBox = nullptr;
  Text* textChestBoxNote = nullptr;
  Text* textHeadStart = nullptr;
  Text* textHeadStartNote = nullptr;
  Text* textScoreBooster = nullptr;
  Text* textScoreBoosterNote = nullptr;
  Text* textJetpack = nullptr;
  Text* textJetpackNote = nullptr;
  Text* textSuperSneaker = nullptr;
  Text* textSuperSneakerNote = nullptr;
  Text* textMagnet = nullptr;
  Text* textMagnetNote = nullptr;
  Text* textMultiplier = nullptr;
  Text* textMultiplierNote = nullptr;
  Text* textHoverbike = nullptr;
  Text* textHoverbikeNote = nullptr;
  Text* textHoverboardU = nullptr;
  Text* textHoverboardUNote = nullptr;
  std::vector<GameObject*> listSingleItems;   // consumable rows, each with a BuyItemController
  std::vector<GameObject*> listUpgradeItems;  // upgrade rows, each with an UpgradesController
  int shown = 0;                              // times the page was started

  void CallStart() override;
  nlohmann::ordered_json Describe() override;
  void Update() override;
  void UpdateCoins();
  void UpdateKeys();
  void ChangeAllLanguage();
  void ButtonBuyItemClick();
  void ButtonUpgradesClick();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonRankClick();
};

}  // namespace tz
