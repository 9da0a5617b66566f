// The count line of a consumable row in the shop: "Total: N" (or, for the mystery box, the
// note that it opens right away, or the boxes already paid for and waiting).
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace tz {

class BuyItemController : public Component {
  TZ_COMPONENT(BuyItemController)
 public:
  int codeItem = 2;
  Text* textTotal = nullptr;

  void Start() override { LoadDataNow(); }
  void LoadDataNow();
};

}  // namespace tz
