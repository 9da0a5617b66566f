// An upgrade row's button: with enough coins and the level below the top, raises the level,
// takes the price shown on the row and saves both at once, then refreshes the row (the price
// doubles, the bar grows). A refusal replaces the bar with a red line for one second.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace tz {

class ButtonUpgradesItem : public Component {
  TZ_COMPONENT(ButtonUpgradesItem)
 public:
  int codeItem = 0;
  GameObject* progressBox = nullptr;
  Text* textCost = nullptr;
  Text* textNote = nullptr;
  Text* textCoin = nullptr;
  Vec4 colorError{1.0f, 0.2f, 0.2f, 1.0f};
  Vec4 originColorNote{1.0f};
  std::string lastResult;  // "bought", "notEnough", "max" (tests and the dump)

  void Start() override;
  void ButtonClick();
  void ShowError(const std::string& errorData);
  void ReturnValueTotal();
};

}  // namespace tz
