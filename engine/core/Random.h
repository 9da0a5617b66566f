// Seeded random source: one per world, so a headless run with a seed repeats exactly.
#pragma once
#include <cstdint>

namespace tz {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Whole-number range: min inclusive, max exclusive (returns min when max <= min).
  int Range(int min, int max);
  // Float range: both ends included.
  float Range(float min, float max);
  // Uniform in [0, 1], both ends included.
  float Value();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace tz
