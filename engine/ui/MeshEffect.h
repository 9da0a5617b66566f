// Components that change a widget's quads after it builds them (the text gradient).
#pragma once
#include "engine/ui/UiMesh.h"

namespace tz {

class MeshEffect {
 public:
  virtual ~MeshEffect() = default;
  virtual void ModifyMesh(UiMesh& mesh) = 0;
};

}  // namespace tz
