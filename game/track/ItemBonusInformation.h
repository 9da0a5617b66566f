// The mystery box's prize record: the reward kind, its text and its range.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class ItemBonusInformation : public Component {
  TZ_COMPONENT(ItemBonusInformation)
 public:
  int codeItem = 0;
  int indexInfo = 0;
  Vec2 valueItem{0.0f, 0.0f};
};

}  // namespace tz
