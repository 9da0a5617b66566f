/*
 * Adds the whole seconds elapsed since construction to the starting time, dropping any fraction.
 */
#include "engine/platform/OffsetClock.h"

namespace tz {

LocalDateTime OffsetClock::Now() const {
  auto elapsed = std::chrono::steady_clock::now() - origin_;
  return AddSeconds(start_, std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
}

}  // namespace tz
