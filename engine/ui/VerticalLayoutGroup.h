// A layout group that stacks its children top to bottom.
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace tz {

class VerticalLayoutGroup : public LayoutGroup {
  TZ_COMPONENT(VerticalLayoutGroup)
 public:
  bool vertical() const override { return true; }
};

}  // namespace tz
