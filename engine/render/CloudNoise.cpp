#include "engine/render/CloudNoise.h"

#include <algorithm>
#include <cmath>

namespace tz {

namespace {

float Fract(float x) { return x - std::floor(x); }

// A pseudo-random value in [0, 1) for a lattice point.
float Hash(Vec2 p) {
  p = Vec2(Fract(p.x * 123.34f), Fract(p.y * 456.21f));
  float d = p.x * (p.x + 45.32f) + p.y * (p.y + 45.32f);
  p += Vec2(d);
  return Fract(p.x * p.y);
}

// Value noise: the lattice values blended with a smooth step between them.
float Noise(Vec2 p) {
  Vec2 i(std::floor(p.x), std::floor(p.y));
  Vec2 f = p - i;
  f = f * f * (Vec2(3.0f) - 2.0f * f);
  float a = Hash(i), b = Hash(i + Vec2(1, 0)), c = Hash(i + Vec2(0, 1)), d = Hash(i + Vec2(1, 1));
  return (a + (b - a) * f.x) + ((c + (d - c) * f.x) - (a + (b - a) * f.x)) * f.y;
}

}  // namespace

float CloudNoise::At(Vec2 p) { return Noise(p) * 0.62f + Noise(p * 2.7f + Vec2(11.3f)) * 0.38f; }

Vec2 CloudNoise::TexelCentre(int x, int y) {
  const float step = 2.0f * kExtent / static_cast<float>(kSize);
  return {-kExtent + (static_cast<float>(x) + 0.5f) * step,
          -kExtent + (static_cast<float>(y) + 0.5f) * step};
}

std::vector<uint8_t> CloudNoise::Bake() {
  std::vector<uint8_t> out(static_cast<size_t>(kSize) * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float v = std::clamp(At(TexelCentre(x, y)), 0.0f, 1.0f);
      out[static_cast<size_t>(y) * kSize + x] = static_cast<uint8_t>(v * 255.0f + 0.5f);
    }
  return out;
}

}  // namespace tz
