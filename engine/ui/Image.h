// A picture widget: a sprite drawn simple, sliced (its borders unstretched) or filled
// (horizontal, vertical or radial, by fillAmount).
#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace tz {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image : public Graphic {
  TZ_COMPONENT(Image)
 public:
  Sprite* sprite = nullptr;
  Vec4 color{1.0f};
  float fillAmount = 1.0f;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right,
  // 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;

  void Populate(UiMesh& mesh, Vec2 rectMin, Vec2 rectMax, float rasterScale) override;
};

}  // namespace tz
