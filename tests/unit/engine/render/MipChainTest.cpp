// The mipmap levels made on the CPU: sizes down to 1 x 1, and each pixel the rounded mean of
// the pixels it covers, odd sides and thin pictures included.
#include <gtest/gtest.h>

#include "engine/render/MipChain.h"

namespace tz {
namespace {

Picture Grey(int w, int h, std::initializer_list<uint8_t> values) {
  Picture p;
  p.width = w;
  p.height = h;
  for (uint8_t v : values) p.rgba.insert(p.rgba.end(), {v, v, v, uint8_t(255 - v)});
  return p;
}

TEST(MipChain, LevelsHalveToOnePixelAndAverageWhatTheyCover) {
  struct Case {
    Picture in;
    int w, h;
    std::vector<uint8_t> grey;  // the red channel of each pixel of the next level
  } cases[] = {
      {Grey(2, 2, {0, 100, 200, 101}), 1, 1, {100}},  // (401 + 2) / 4, rounded
      {Grey(4, 2, {0, 0, 8, 8, 0, 0, 8, 8}), 2, 1, {0, 8}},
      // An odd side: the last column is averaged with itself.
      {Grey(3, 2, {0, 40, 80, 0, 40, 80}), 1, 1, {20}},
      // A side of 1 stays 1.
      {Grey(1, 4, {10, 20, 30, 40}), 1, 2, {15, 35}},
      {Grey(1, 1, {77}), 1, 1, {77}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.width << "x" << c.in.height);
    Picture out = HalvePicture(c.in);
    ASSERT_TRUE(out.valid());
    EXPECT_EQ(out.width, c.w);
    EXPECT_EQ(out.height, c.h);
    for (size_t i = 0; i < c.grey.size(); ++i) {
      EXPECT_EQ(out.rgba[i * 4], c.grey[i]) << i;
      EXPECT_EQ(out.rgba[i * 4 + 3], 255 - c.grey[i]) << "alpha is averaged alike";
    }
  }
  EXPECT_FALSE(HalvePicture(Picture{}).valid());
}

TEST(MipChain, AFullChainEndsAtOnePixel) {
  EXPECT_EQ(MipLevelCount(1, 1), 1);
  EXPECT_EQ(MipLevelCount(256, 256), 9);
  EXPECT_EQ(MipLevelCount(72, 48), 7);  // 72 36 18 9 4 2 1
  EXPECT_EQ(MipLevelCount(1, 5), 3);    // 5 2 1
  Picture p = Grey(72, 48, {});
  p.rgba.assign(72 * 48 * 4, 9);
  int levels = 1;
  while (p.width > 1 || p.height > 1) {
    p = HalvePicture(p);
    ++levels;
  }
  EXPECT_EQ(levels, MipLevelCount(72, 48));
}

}  // namespace
}  // namespace tz
