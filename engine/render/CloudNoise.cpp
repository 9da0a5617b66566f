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

// Value noise: the lattice values (from `hash`) blended with a smooth step between them.
template <class LatticeValue>
float Noise(Vec2 p, const LatticeValue& hash) {
  Vec2 i(std::floor(p.x), std::floor(p.y));
  Vec2 f = p - i;
  f = f * f * (Vec2(3.0f) - 2.0f * f);
  float a = hash(i), b = hash(i + Vec2(1, 0)), c = hash(i + Vec2(0, 1)), d = hash(i + Vec2(1, 1));
  return (a + (b - a) * f.x) + ((c + (d - c) * f.x) - (a + (b - a) * f.x)) * f.y;
}

Vec2 FineOctave(Vec2 p) { return p * 2.7f + Vec2(11.3f); }

// The hashes of every lattice point an octave meets over the baked square, worked out once
// (a texel would otherwise hash eight points): the same values Hash gives.
class Lattice {
 public:
  Lattice(Vec2 lo, Vec2 hi)
      : x0_(static_cast<int>(std::floor(lo.x))),
        y0_(static_cast<int>(std::floor(lo.y))),
        w_(static_cast<int>(std::floor(hi.x)) - x0_ + 2),
        h_(static_cast<int>(std::floor(hi.y)) - y0_ + 2) {
    values_.resize(static_cast<size_t>(w_) * h_);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        values_[static_cast<size_t>(y) * w_ + x] =
            Hash(Vec2(static_cast<float>(x0_ + x), static_cast<float>(y0_ + y)));
  }
  float operator()(Vec2 i) const {
    const int x = std::clamp(static_cast<int>(i.x) - x0_, 0, w_ - 1);
    const int y = std::clamp(static_cast<int>(i.y) - y0_, 0, h_ - 1);
    return values_[static_cast<size_t>(y) * w_ + x];
  }

 private:
  int x0_, y0_, w_, h_;
  std::vector<float> values_;
};

}  // namespace

float CloudNoise::At(Vec2 p) { return Noise(p, Hash) * 0.62f + Noise(FineOctave(p), Hash) * 0.38f; }

Vec2 CloudNoise::TexelCentre(int x, int y) {
  const float step = 2.0f * kExtent / static_cast<float>(kSize);
  return {-kExtent + (static_cast<float>(x) + 0.5f) * step,
          -kExtent + (static_cast<float>(y) + 0.5f) * step};
}

std::vector<uint8_t> CloudNoise::Bake() {
  const Vec2 lo = TexelCentre(0, 0), hi = TexelCentre(kSize - 1, kSize - 1);
  const Lattice coarse(lo, hi), fine(FineOctave(lo), FineOctave(hi));
  std::vector<uint8_t> out(static_cast<size_t>(kSize) * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Vec2 p = TexelCentre(x, y);
      float n = Noise(p, coarse) * 0.62f + Noise(FineOctave(p), fine) * 0.38f;
      float v = std::clamp(n, 0.0f, 1.0f);
      out[static_cast<size_t>(y) * kSize + x] = static_cast<uint8_t>(v * 255.0f + 0.5f);
    }
  return out;
}

}  // namespace tz
