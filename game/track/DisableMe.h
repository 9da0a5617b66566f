// Switches its object off when an animation event calls DisableObjects.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class DisableMe : public Component {
  TZ_COMPONENT(DisableMe)
 public:
  void DisableObjects();
};

}  // namespace tz
