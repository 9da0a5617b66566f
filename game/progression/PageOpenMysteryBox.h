// The mystery-box page: one box at a time, opened by a tap into a prize drawn by the fixed
// odds and paid (and saved) the moment it is drawn; a further tap opens the next box or leaves
// for the page that sent the player here. Boxes are the run's (totalMysteryBox) and the ones
// bought in the shop and still waiting (PaidMysteryBoxes, kept across restarts).
#pragma once
#include <vector>

#include "engine/ui/Widgets.h"
#include "game/screens/PageBase.h"

namespace tz {

class PageOpenMysteryBox : public PageBase {
  TZ_COMPONENT(PageOpenMysteryBox)
 public:
  // The five prize templates by kind (coins, keys, hoverboards, head starts, score boosters),
  // each with an ItemBonusInformation giving its amount range and its text row.
  std::vector<GameObject*> listItemBonus;
  GameObject* containItemBonus = nullptr;  // holder of the shown prize
  GameObject* mysteryBox = nullptr;        // template of the closed box
  GameObject* effectAura = nullptr;        // template of the glow behind it
  // Template of the burst shown where the box was when it opens (optional); the copy removes
  // itself when it is done (its DestroyParticle).
  GameObject* effectExplosion = nullptr;
  Text* textKey = nullptr;
  Text* textCoin = nullptr;
  Text* textBox = nullptr;
  Text* textStatus = nullptr;
  Text* textTitleItem = nullptr;
  Text* textNoteItem = nullptr;
  float timeCreateItem = 0.5f;
  bool openDone = false;
  bool allowTap = true;
  GameObject* mysteryBoxUse = nullptr;
  GameObject* effectAuraUse = nullptr;
  GameObject* itemBonus = nullptr;
  // The last prize, for the dumps: kind and the amount drawn (before a cap).
  int lastKind = -1;
  int lastAmount = 0;

  void CallStart() override;
  nlohmann::ordered_json Describe() override;
  void Update() override;
  void TapScene();
  void CreateItemBonus();
  void AllowClickTap();
  // Boxes still to open: the run's and the paid ones.
  static int BoxesWaiting();
};

}  // namespace tz
