// The sky's cloud noise baked into a picture: each texel holds the noise at its centre, the
// picture covers every point a direction above the horizon reaches on the cloud plane, and the
// noise has the spread the cloud cover's thresholds (0.33 to 0.98) expect.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/CloudNoise.h"

namespace tz {
namespace {

TEST(CloudNoise, BakedTexelsHoldTheNoiseAtTheirCentres) {
  const std::vector<uint8_t> baked = CloudNoise::Bake();
  ASSERT_EQ(baked.size(), size_t(CloudNoise::kSize) * CloudNoise::kSize);
  int low = 0, high = 0;
  for (int y = 0; y < CloudNoise::kSize; y += 7)
    for (int x = 0; x < CloudNoise::kSize; x += 5) {
      const float want = CloudNoise::At(CloudNoise::TexelCentre(x, y));
      EXPECT_NEAR(baked[size_t(y) * CloudNoise::kSize + x] / 255.0f, want, 0.5f / 255.0f + 1e-6f);
      low += want < 0.35f;
      high += want > 0.75f;
    }
  // Clear patches and thick clouds both occur.
  EXPECT_GT(low, 50);
  EXPECT_GT(high, 50);
  // The first and last texel centres sit half a texel inside the covered square.
  const float half = CloudNoise::kExtent / CloudNoise::kSize;
  EXPECT_NEAR(CloudNoise::TexelCentre(0, 0).x, -CloudNoise::kExtent + half, 1e-5f);
  EXPECT_NEAR(CloudNoise::TexelCentre(CloudNoise::kSize - 1, 0).x, CloudNoise::kExtent - half,
              1e-5f);
}

TEST(CloudNoise, EveryDirectionAboveTheHorizonLandsInsideThePicture) {
  float widest = 0.0f;
  for (int a = 0; a < 360; a += 3)
    for (int e = 0; e <= 90; ++e) {
      const float az = a * 0.0174533f, el = e * 0.0174533f;
      const Vec3 r{std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az)};
      const Vec2 p = Vec2(r.x, r.z) / (r.y + 0.2f) * 1.4f;  // as the sky shader has it
      widest = std::max({widest, std::fabs(p.x), std::fabs(p.y)});
    }
  EXPECT_LE(widest, CloudNoise::kExtent - 2.0f * CloudNoise::kExtent / CloudNoise::kSize);
  EXPECT_GT(widest, 6.9f);  // the horizon reaches out to 7
}

}  // namespace
}  // namespace tz
