// The follower the coin attractor (MagnetController) gives a coin it pulls: the coin leaves
// its segment, flies to the attractor in fixed steps and is counted when it arrives; it goes
// back to its segment, unseen, when the attractor is gone or the run is over.
#pragma once
#include <memory>

#include "engine/core/Reflection.h"
#include "game/track/MagnetPull.h"

namespace tz {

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
