// The text gradient: a mesh effect that blends a text's quads between two colours.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/MeshEffect.h"

namespace tz {

// Tints a text's quads from EndColor at the lowest (or leftmost) vertex to StartColor at the
// highest (or rightmost); Offset shifts the blend point.
class Gradient : public Component, public MeshEffect {
  TZ_COMPONENT(Gradient)
 public:
  enum class Type { Vertical = 0, Horizontal = 1 };
  Type GradientType = Type::Vertical;
  float Offset = 0.0f;
  Vec4 StartColor{1.0f};
  Vec4 EndColor{0.0f, 0.0f, 0.0f, 1.0f};

  void ModifyMesh(UiMesh& mesh) override;
};

}  // namespace tz
