// Turns its object about its own z axis at `speedRotate` degrees per second, in fixed steps.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class RotateQuads : public Component {
  TZ_COMPONENT(RotateQuads)
 public:
  float speedRotate = 100.0f;

  void FixedUpdate() override;
};

}  // namespace tz
