// Turns the sky slowly about the vertical axis: its rotation is the time since the start
// times `speed` degrees. At effects level 2 the sky stays where it is.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class RotateSkyBox : public Component {
  TZ_COMPONENT(RotateSkyBox)
 public:
  float speed = 1.0f;

  void Update() override;
};

}  // namespace tz
