// The coin attractor on a power-up's model (magnet, super sneakers, hoverboard): it gives each
// coin it pulls a follower (MoveToMagnet). The magnet pulls every revealed coin around it; the
// sneakers and the hoverboard pull only the coins the hero has just jumped over in its lane.
#pragma once
#include "engine/core/Reflection.h"
#include "game/core/GameEnums.h"

namespace tz {

class Collider;

class MagnetController : public Component {
  TZ_COMPONENT(MagnetController)
 public:
  float radiusMagnet = 10.0f;
  float speedMove = 0.1f;
  float radiusEnd = 0.1f;
  TypeMagnet typeMagnet = TypeMagnet::magnet;
  float oldTime = 0.0f;

  void FixedUpdate() override;
  void SetupCoins(GameObject* coinSet, GameObject* objectFollow);
  // The search itself (the physics step runs it at most every 0.1 s).
  void SearchCoins();
};

}  // namespace tz
