// Pictures the widgets show. A sprite is a named asset of the world: authored ones carry a
// name only (the renderer finds their pixels), sprites made at run time (downloaded avatars)
// carry their own pixels.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace tz {

struct Sprite : Asset {
  // Pixels made at run time, row by row from the top, RGBA; empty for authored sprites.
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // The point the sprite is placed by, as fractions of its size from its lower-left corner.
  Vec2 pivot{0.5f, 0.5f};
  // Grows whenever the pixels change, so a renderer knows to upload them again.
  uint32_t version = 0;
};

struct Font : Asset {};

}  // namespace tz
