// An upgrade row's price and level bar: the price of the next level on the cost label (the
// label the row's upgrade button reads) and the level as the bar's fill.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace tz {

class UpgradesController : public Component {
  TZ_COMPONENT(UpgradesController)
 public:
  int codeItem = 0;
  Image* progressBox = nullptr;
  Text* textCost = nullptr;
  Text* textNote = nullptr;
  float maxCost = 256000.0f;

  void Start() override;
  void LoadDataNow();
};

}  // namespace tz
