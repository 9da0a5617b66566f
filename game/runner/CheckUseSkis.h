// On a character model: `meshShowSkis` shows while nothing is attached under
// `boneControllSkis` and the player owns a hoverboard.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class CheckUseSkis : public Component {
  TZ_COMPONENT(CheckUseSkis)
 public:
  GameObject* boneControllSkis = nullptr;
  GameObject* meshShowSkis = nullptr;
  void FixedUpdate() override;
};

}  // namespace tz
