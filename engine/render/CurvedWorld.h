// The curved-world rendering's controller: the four parameters the vertex shader bends the
// world with (see BendSettings). While it is on and enabled it hands them to RenderSettings
// every frame; switched off, the world is drawn flat. Game code drives the four values.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class CurvedWorld : public Component {
  TZ_COMPONENT(CurvedWorld)
 public:
  float xBend = 0.0f;  // the far track drops
  float yBend = 0.0f;  // the far track sways sideways
  float xBias = 0.0f;  // distance ahead before the X bend starts
  float yBias = 0.0f;  // distance ahead before the Y bend starts

  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void OnDisable() override;
  void Apply();
};

}  // namespace tz
