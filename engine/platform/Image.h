// Pictures in memory: 8-bit RGBA images, decoded from PNG (libpng) or JPEG (libjpeg-turbo)
// bytes and encoded back to either. Downloaded avatars and the race's live-view frames pass
// through here; every input is treated as untrusted.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tz {

// Pixels row by row from the top, 4 bytes per pixel (R, G, B, A).
// (Named Picture so that the user interface's Image widget keeps its name.)
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  // Both sides in 1..kMaxImageSide and exactly width * height * 4 bytes of pixels.
  bool valid() const;
};

// Pictures with a longer side are refused before any pixel memory is taken, so a small file
// that claims a huge size cannot exhaust memory.
inline constexpr int kMaxImageSide = 4096;

enum class ImageFormat { Unknown, Png, Jpeg };

// The format named by the first bytes (the PNG signature, or a JPEG start-of-image marker).
ImageFormat DetectImageFormat(std::span<const uint8_t> bytes);

// Decodes a PNG or JPEG picture to RGBA. Returns nothing for anything else: an unknown
// format, a picture over kMaxImageSide, truncated or damaged data, or a JPEG whose decoder
// reports even a warning (damaged data decodes to grey blocks, which is worse than no
// picture).
std::optional<Picture> DecodeImage(std::span<const uint8_t> bytes);

// Limits of a decode for pictures shown small (avatars): the sides are read from the header
// first, and a picture whose decoded sides would pass maxSide is refused before any pixel is
// decoded. A JPEG is decoded at a reduced scale (1/2, 1/4, 1/8) when its sides stay at least
// wantSide, so a large photo decodes to a small picture.
struct DecodeBounds {
  int maxSide = kMaxImageSide;
  int wantSide = 0;  // 0: full size
};
std::optional<Picture> DecodeImage(std::span<const uint8_t> bytes, const DecodeBounds& bounds);

// Encodes to JPEG with quality 1..100 (clamped), 4:2:0 chroma; the alpha channel is dropped.
// Empty when the image is not valid().
std::vector<uint8_t> EncodeJpeg(const Picture& image, int quality);

// Encodes to an 8-bit RGBA PNG. Empty when the image is not valid().
std::vector<uint8_t> EncodePng(const Picture& image);

}  // namespace tz
