#include "engine/render/MipChain.h"

#include <algorithm>

namespace tz {

Picture HalvePicture(const Picture& src) {
  Picture out;
  if (!src.valid()) return out;
  out.width = std::max(1, src.width / 2);
  out.height = std::max(1, src.height / 2);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  const size_t row = static_cast<size_t>(src.width) * 4;
  for (int y = 0; y < out.height; ++y) {
    // The source rows and columns this pixel covers: two, or one at the end of an odd side
    // (and on a side of 1, which does not halve).
    const int y0 = std::min(y * 2, src.height - 1), y1 = std::min(y * 2 + 1, src.height - 1);
    const uint8_t* r0 = &src.rgba[y0 * row];
    const uint8_t* r1 = &src.rgba[y1 * row];
    uint8_t* d = &out.rgba[static_cast<size_t>(y) * out.width * 4];
    for (int x = 0; x < out.width; ++x, d += 4) {
      const int x0 = std::min(x * 2, src.width - 1) * 4,
                x1 = std::min(x * 2 + 1, src.width - 1) * 4;
      for (int c = 0; c < 4; ++c) {
        unsigned sum = r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c];
        d[c] = static_cast<uint8_t>((sum + 2) / 4);
      }
    }
  }
  return out;
}

int MipLevelCount(int width, int height) {
  int n = 1;
  for (int side = std::max(width, height); side > 1; side /= 2) ++n;
  return n;
}

}  // namespace tz
