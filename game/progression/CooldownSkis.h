// The free-hoverboards dialog: a CooldownBox paying 1 or 2 hoverboards, its moment saved
// under "GetSkis".
#pragma once
#include "game/progression/CooldownBox.h"

namespace tz {

class CooldownSkis : public CooldownBox {
  TZ_COMPONENT(CooldownSkis)
 public:
  CooldownSkis() {
    prefix = "GetSkis";
    marker = "Skis";
    keyTitle = "menuGetHoverboard";
    keyInfo = "menuNoteHoverboard";
  }
};

}  // namespace tz
