// The first-play bonus dialog (5000 coins and a hoverboard, once in the life of the saved
// progress): closing it leads to the game over.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class MessageBonusFirst : public Component {
  TZ_COMPONENT(MessageBonusFirst)
 public:
  void ButtonCloseBox();
};

}  // namespace tz
