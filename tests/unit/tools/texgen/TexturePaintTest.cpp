// The committed textures are what the painter makes now (within a step of rounding, so a
// machine whose maths library rounds an angle differently still agrees), and each is a
// square power-of-two picture the GL renderer can mipmap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/platform/Image.h"
#include "tools/texgen/Textures.h"

namespace tz {
namespace {

TEST(TexturePaint, CommittedFilesMatchThePainter) {
  ASSERT_GE(texgen::Names().size(), 10u);
  for (const std::string& name : texgen::Names()) {
    SCOPED_TRACE(name);
    texgen::Texture painted;
    ASSERT_TRUE(texgen::Paint(name, painted));
    EXPECT_EQ(painted.width, painted.height);
    EXPECT_EQ(painted.width & (painted.width - 1), 0) << "a power of two";
    std::ifstream f(std::string(TZ_TEST_CONTENT_DIR) + "/textures/" + name + ".png",
                    std::ios::binary);
    ASSERT_TRUE(f) << "not committed; run ninja -C build textures";
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
    std::optional<Picture> file = DecodeImage(bytes);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->width, painted.width);
    ASSERT_EQ(file->height, painted.height);
    ASSERT_EQ(file->rgba.size(), painted.rgba.size());
    int worst = 0;
    for (size_t i = 0; i < painted.rgba.size(); ++i)
      worst = std::max(worst, std::abs(int(painted.rgba[i]) - int(file->rgba[i])));
    EXPECT_LE(worst, 2) << "out of date; run ninja -C build textures";
  }
  texgen::Texture none;
  EXPECT_FALSE(texgen::Paint("no such texture", none));
}

}  // namespace
}  // namespace tz
