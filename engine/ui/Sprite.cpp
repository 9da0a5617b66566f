/*
 * Wraps a whole picture as a sprite and works out the size and texture coordinates of the part in
 * use.
 */
#include "engine/ui/Sprite.h"

#include <utility>

#include "engine/text/GlyphAtlas.h"

namespace tz {

std::unique_ptr<Sprite> Sprite::FromImage(std::string name, Picture image) {
  auto s = std::make_unique<Sprite>();
  s->name = std::move(name);
  s->image = std::make_shared<Picture>(std::move(image));
  s->textureId = NextTextureId();
  return s;
}

Vec2 Sprite::size() const {
  if (rect.z > 0 && rect.w > 0) return {rect.z, rect.w};
  return image ? Vec2(image->width, image->height) : Vec2(0.0f);
}

Vec4 Sprite::uv() const {
  if (!image || image->width <= 0 || image->height <= 0) return {0, 0, 1, 1};
  if (rect.z <= 0 || rect.w <= 0) return {0, 0, 1, 1};
  float w = float(image->width), h = float(image->height);
  // In a 100 x 50 picture, the rect (10, 5, 20, 10) gives 0.1 to 0.3 both across and down.
  return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

}  // namespace tz
