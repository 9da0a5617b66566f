// Turns its object about its parent's up axis at a steady rate (a turntable): the large
// preview of the character page. Switched off, it puts the object back at `originAngle`.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class RotateZModels : public Component {
  TZ_COMPONENT(RotateZModels)
 public:
  float speedRotate = 40.0f;  // degrees per second of game time
  Vec3 originAngle{0.0f};     // rest rotation (Euler degrees), the turn is added on top
  float angle = 0.0f;         // degrees turned so far, 0 to 360

  void Update() override;
  void OnDisable() override;
  // Back to rest: no turn.
  void ResetAngle();
};

}  // namespace tz
