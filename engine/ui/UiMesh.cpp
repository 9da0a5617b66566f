/*
 * Appends one quad whose top corners take the first v, because y runs up while v runs down.
 */
#include "engine/ui/UiMesh.h"

namespace tz {

void UiMesh::Add(UiTexture tex, Vec2 min, Vec2 max, Vec4 uv, Vec4 color) {
  UiQuad q;
  q.texture = tex;
  q.v[0] = {{min.x, max.y}, {uv.x, uv.y}, color};
  q.v[1] = {{max.x, max.y}, {uv.z, uv.y}, color};
  q.v[2] = {{max.x, min.y}, {uv.z, uv.w}, color};
  q.v[3] = {{min.x, min.y}, {uv.x, uv.w}, color};
  quads.push_back(q);
}

}  // namespace tz
