// Whole-number counts kept inside their ranges: the counts the game adds to (coins, keys,
// boxes, inventory) saturate at their maximum instead of overflowing, and durations and counts
// computed in floating point are bounded before they become whole numbers.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tz {

inline constexpr int32_t kMaxCount = std::numeric_limits<int32_t>::max();

// count + amount, kept within [0, max]: a count at the top of its range stays there.
constexpr int32_t AddCount(int32_t count, int64_t amount, int32_t max = kMaxCount) {
  int64_t sum = static_cast<int64_t>(count) + amount;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::max<int32_t>(max, 0)));
}

// `v` rounded to the nearest whole number (halves to even) within [lo, hi]; not-a-number
// gives lo.
inline int32_t BoundedWhole(double v, int32_t lo, int32_t hi) {
  if (std::isnan(v)) return lo;
  double r = std::nearbyint(v);
  if (r <= static_cast<double>(lo)) return lo;
  if (r >= static_cast<double>(hi)) return hi;
  return static_cast<int32_t>(r);
}

}  // namespace tz
