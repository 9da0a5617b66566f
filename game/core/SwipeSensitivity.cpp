#include "game/core/SwipeSensitivity.h"

#include <cmath>

namespace tz {

float SwipeDistanceOffset(int valueSensitivity) {
  float d = static_cast<float>(50 - valueSensitivity);
  // Rounded in the default mode, to the nearest with halves to even.
  return static_cast<float>(std::nearbyint(static_cast<double>(d / 10.0f + d / 10.0f)));
}

}  // namespace tz
