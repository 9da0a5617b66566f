// Places the active children one after another, top to bottom (vertical) or left to right,
// and with fitContent grows this object to hold them (the rows of a scrolling list).
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class LayoutGroup : public Component {
 public:
  float spacing = 0.0f;
  Vec4 padding{0.0f};            // left, right, top, bottom
  bool childForceExpand = true;  // children span the group across the flow
  bool fitContent = true;
  virtual bool vertical() const = 0;
  // The length along the flow that the children take, padding included.
  float ContentLength() const;
  // Sets the children's anchors, pivots, sizes and positions.
  void Arrange();
};

}  // namespace tz
