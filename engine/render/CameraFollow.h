// Keeps the object at `offset` from a target (in world axes) and looking at a point ahead of
// it: the runner's camera behind and above the hero. Lateral moves are followed softly.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace tz {

class CameraFollow : public Component {
  TZ_COMPONENT(CameraFollow)
 public:
  GameObject* target = nullptr;
  Vec3 offset{0.0f, 7.0f, -11.0f};
  Vec3 lookAhead{0.0f, 1.5f, 10.0f};  // the point looked at, from the target
  float lateralFollow = 0.6f;         // share of the target's x the camera follows
  float smoothing = 8.0f;             // 1/s; 0 follows at once

  void Start() override;
  void LateUpdate() override;

 private:
  void Place(float blend);
};

}  // namespace tz
