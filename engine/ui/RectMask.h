// Children outside this object's rectangle are clipped (scroll views' viewports).
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class RectMask : public Component {
  TZ_COMPONENT(RectMask)
 public:
};

}  // namespace tz
