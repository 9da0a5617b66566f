// What an obstacle's collider tells the hero's contact rules: its kind, the fall it causes,
// its walls, and the object cleared with it.
#pragma once
#include "engine/core/Reflection.h"
#include "game/core/GameEnums.h"

namespace tz {

class BarrierInformation : public Component {
  TZ_COMPONENT(BarrierInformation)
 public:
  bool supportSkis = false;
  TypeBarrier typeBarrier = TypeBarrier::normal;
  TypeFalling typeFalling = TypeFalling::back;
  bool isWallLeft = false;
  bool isWallRight = false;
  bool neverDestroy = false;
  // Switched off when the obstacle is cleared; empty means the collider's own object.
  GameObject* parentBarrier = nullptr;

  void Start() override;
};

}  // namespace tz
