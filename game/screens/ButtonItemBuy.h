// The head-up display's item buttons: a head start or a score booster bought in the shop.
#pragma once
#include <string>

#include "engine/core/Reflection.h"

namespace tz {

// A button that spends an item bought in the shop: "headStart" or "scoreBooster".
class ButtonItemBuy : public Component {
  TZ_COMPONENT(ButtonItemBuy)
 public:
  std::string codeItem;

  void ClickButton();
  void AddForeDown();
  void RemoveGuide();
};

}  // namespace tz
