// The free-keys dialog: a CooldownBox paying 1 key, its moment saved under "GetKey".
#pragma once
#include "game/progression/CooldownBox.h"

namespace tz {

class CooldownKey : public CooldownBox {
  TZ_COMPONENT(CooldownKey)
 public:
  CooldownKey() {
    prefix = "GetKey";
    marker = "Key";
    keyTitle = "menuGetKeys";
    keyInfo = "menuNoteKeys";
  }
};

}  // namespace tz
