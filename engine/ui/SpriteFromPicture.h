// Sprites from downloaded pictures (PNG or JPEG bytes from outside, treated as untrusted).
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Image.h"
#include "engine/ui/Sprite.h"

namespace tz {

// Decodes `bytes` and makes the sprite of its rectangle (0, 0, min(width, maxSide),
// min(height, maxSide)) counted from the picture's lower-left corner, as texture coordinates
// are, with `pivot`. The sprite is the world's asset `name`: an existing one gets the new
// pixels in place, so widgets that show it stay valid. Null when the bytes are not a picture.
Sprite* SpriteFromPicture(World& world, const std::string& name, std::span<const uint8_t> bytes,
                          int maxSide, Vec2 pivot);
// The same from a picture already decoded (PictureDecoder); null when it is not valid().
Sprite* SpriteFromPicture(World& world, const std::string& name, const Picture& picture,
                          int maxSide, Vec2 pivot);

}  // namespace tz
