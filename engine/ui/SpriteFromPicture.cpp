/*
 * Crops a picture, without scaling it, and stores the pixels in the world's sprite of the given
 * name, which is made when it does not exist yet.
 */
#include "engine/ui/SpriteFromPicture.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/Image.h"
#include "engine/text/GlyphAtlas.h"

namespace tz {

Sprite* SpriteFromPicture(World& world, const std::string& name, std::span<const uint8_t> bytes,
                          int maxSide, Vec2 pivot) {
  std::optional<Picture> picture = DecodeImage(bytes);
  return picture ? SpriteFromPicture(world, name, *picture, maxSide, pivot) : nullptr;
}

Sprite* SpriteFromPicture(World& world, const std::string& name, const Picture& source, int maxSide,
                          Vec2 pivot) {
  const Picture* picture = &source;
  if (!picture->valid() || maxSide <= 0) return nullptr;
  const int w = std::min(picture->width, maxSide);
  const int h = std::min(picture->height, maxSide);
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  // The rectangle's bottom row is the picture's bottom row.
  const int firstRow = picture->height - h;
  // With maxSide 256, a picture 300 rows high is copied from row 44 to row 299, and a wider one
  // loses its right-hand columns.
  for (int y = 0; y < h; ++y)
    std::memcpy(&rgba[static_cast<size_t>(y) * w * 4],
                &picture->rgba[(static_cast<size_t>(firstRow + y) * picture->width) * 4],
                static_cast<size_t>(w) * 4);
  Sprite* sprite = world.assets().Find<Sprite>(name);
  if (!sprite) {
    auto made = std::make_unique<Sprite>();
    made->name = name;
    sprite = static_cast<Sprite*>(world.assets().Add(std::move(made)));
  }
  sprite->width = w;
  sprite->height = h;
  if (!sprite->image) sprite->image = std::make_shared<Picture>();
  // A reused sprite keeps its id, and the raised version below tells the renderer to upload that
  // texture again.
  if (sprite->textureId == 0) sprite->textureId = NextTextureId();
  sprite->image->width = w;
  sprite->image->height = h;
  sprite->image->rgba = rgba;  // the UI draws this copy; `rgba` stays for other readers
  // The stored image is already the crop, so a rect left from earlier use must not cut it a second
  // time.
  sprite->rect = Vec4(0.0f);
  sprite->rgba = std::move(rgba);
  sprite->pivot = pivot;
  ++sprite->version;
  return sprite;
}

}  // namespace tz
