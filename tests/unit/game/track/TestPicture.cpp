/*
 * Fills an RGBA buffer from each pixel's own coordinates and returns it encoded as PNG.
 */
#include "unit/game/track/TestPicture.h"

#include "engine/platform/Image.h"

namespace tz::test {

std::vector<uint8_t> GradientPng(int width, int height) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * width + x) * 4];
      // The cast keeps the low byte, so column 256 has red 0 again.
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 7;
      p[3] = 255;
    }
  return EncodePng(picture);
}

}  // namespace tz::test
