#include "engine/ui/Gradient.h"

#include <algorithm>

namespace tz {

TZ_REFLECT(Gradient) {
  t.Field("GradientType", &Gradient::GradientType)
      .Field("Offset", &Gradient::Offset)
      .Field("StartColor", &Gradient::StartColor)
      .Field("EndColor", &Gradient::EndColor);
}

void Gradient::ModifyMesh(UiMesh& mesh) {
  if (mesh.quads.empty()) return;
  int axis = GradientType == Type::Horizontal ? 0 : 1;
  float lo = mesh.quads[0].v[0].position[axis], hi = lo;
  for (auto& q : mesh.quads)
    for (auto& v : q.v) {
      lo = std::min(lo, v.position[axis]);
      hi = std::max(hi, v.position[axis]);
    }
  // A flat text (one row of vertices) has no span to blend over: it takes EndColor.
  float span = hi - lo;
  for (auto& q : mesh.quads)
    for (auto& v : q.v) {
      float t = span > 0 ? (v.position[axis] - lo) / span - Offset : -Offset;
      t = std::clamp(t, 0.0f, 1.0f);
      v.color = glm::mix(EndColor, StartColor, t);
    }
}

}  // namespace tz
