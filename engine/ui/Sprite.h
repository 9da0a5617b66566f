// Pictures the widgets show, and fonts. A sprite is a named asset of the world: a CPU picture
// (shared, so copies of a sprite cost nothing), the part of it to use, and the border widths
// that stay unstretched when an image is sliced. Sprites made at run time (downloaded avatars,
// SpriteFromPicture) also keep their pixels in width / height / rgba.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Image.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/UiDrawList.h"

namespace tz {

struct Sprite : Asset {
  // Pixels made at run time, row by row from the top, RGBA; empty for drawn sprites.
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // The point the sprite is placed by, as fractions of its size from its lower-left corner.
  Vec2 pivot{0.5f, 0.5f};
  // Grows whenever the pixels change, so a renderer knows to upload them again.
  uint32_t version = 0;

  std::shared_ptr<Picture> image;  // what the UI draws
  uint64_t textureId = 0;          // identity for the renderer's cache
  Vec4 rect{0.0f};                 // x, y, width, height in pixels from the top left; 0 size: all
  Vec4 border{0.0f};               // left, bottom, right, top in pixels

  // A sprite over the whole of `image`.
  static std::unique_ptr<Sprite> FromImage(std::string name, Picture image);
  void MarkChanged() { ++version; }
  UiTexture texture() const { return {image.get(), textureId, version}; }
  Vec2 size() const;
  // UV rectangle (u0, v0 at the top left, u1, v1) of the used part.
  Vec4 uv() const;
};

// A font asset: which faces, weight and language its text is shaped with.
struct Font : Asset {
  FontSpec fontSpec;
  const FontChain& chain() const { return FontLibrary::Get().Resolve(fontSpec); }
};

}  // namespace tz
