// Aims the speed-lines emitter by the screen's shape: on a portrait screen it points at
// -135 degrees about y, on wider screens up to -110.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class RotateParticleSpeed : public Component {
  TZ_COMPONENT(RotateParticleSpeed)
 public:
  float numChange = 15.0f;

  void Update() override;
  // The angle for a screen of w x h pixels.
  static float AngleFor(float numChange, int width, int height);
};

}  // namespace tz
