// The size a layout group gives this object (negative: keep the object's own size).
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class LayoutElement : public Component {
  TZ_COMPONENT(LayoutElement)
 public:
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  bool ignoreLayout = false;
};

}  // namespace tz
