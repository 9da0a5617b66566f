// The quads a widget draws itself into, in its local space (pivot at 0, y up).
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace tz {

// One quad of a widget.
struct UiQuad {
  UiTexture texture;
  UiVertex v[4];  // top left, top right, bottom right, bottom left
};
struct UiMesh {
  std::vector<UiQuad> quads;
  void Add(UiTexture tex, Vec2 min, Vec2 max, Vec4 uv, Vec4 color);
};

}  // namespace tz
