// The buy button of a consumable row: takes the price written on the row's cost label,
// grants the item and takes the coins in one step, saving both at once; refuses (a red line
// for one second) when the coins are short or the count is at its cap. The mystery box is
// paid and saved as a waiting box, then opened on the box page.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace tz {

class ButtonBuyItem : public Component {
  TZ_COMPONENT(ButtonBuyItem)
 public:
  int codeItem = 2;
  Text* textCost = nullptr;
  Text* textNote = nullptr;
  Text* textCoin = nullptr;
  Vec4 colorNotCoin{1.0f, 0.2f, 0.2f, 1.0f};
  Vec4 originColorNote{1.0f};
  // What the last press did: "bought", "notEnough", "max", "box" (tests and the dump).
  std::string lastResult;

  void Start() override;
  void ButtonClick();
  void ReturnValueTotal();

 private:
  void Refuse(const char* key);
};

}  // namespace tz
