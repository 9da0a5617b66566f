// The curved-world bend as a switch: while this component's object is on, the world is drawn
// bent by its values; switched off, it is drawn flat. The settings dialog switches it.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class CurvedWorld : public Component {
  TZ_COMPONENT(CurvedWorld)
 public:
  float xBend = 0.0f, yBend = 0.0f, xBias = 0.0f, yBias = 0.0f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tz
