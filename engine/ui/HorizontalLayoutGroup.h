// A layout group that places its children left to right.
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace tz {

class HorizontalLayoutGroup : public LayoutGroup {
  TZ_COMPONENT(HorizontalLayoutGroup)
 public:
  bool vertical() const override { return false; }
};

}  // namespace tz
