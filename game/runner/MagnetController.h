// The coin attractor on a power-up's model (magnet, super sneakers, hoverboard) and the
// follower it gives a coin it pulls. The magnet pulls every revealed coin around it; the
// sneakers and the hoverboard pull only the coins the hero has just jumped over in its lane.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/core/GameEnums.h"
#include "game/track/MagnetPull.h"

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

class MoveToMagnet : public Component, public MagnetPull {
  TZ_COMPONENT(MoveToMagnet)
 public:
  GameObject* myMagnet = nullptr;
  float speedMove = 0.1f;
  float radiusEnd = 0.1f;
  GameObject* oldParent = nullptr;

  void Awake() override;
  void FixedUpdate() override;
  void DestroyMe();
  // Follows `target`; the pull ends (the coin is lost) when the target is destroyed.
  void SetTarget(GameObject* target);
  // The magnet it flies to while that is still there, else null.
  GameObject* target() const { return TargetGone() ? nullptr : myMagnet; }

 private:
  bool TargetGone() const;
  std::weak_ptr<void> targetLife_;
  bool hasTargetLife_ = false;
  bool ended_ = false;
};

}  // namespace tz
