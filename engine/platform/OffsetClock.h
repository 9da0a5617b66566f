// Reads `start` when made and then runs on at the pace of the monotonic clock.
#pragma once
#include <chrono>

#include "engine/platform/WallClock.h"

namespace tz {

class OffsetClock final : public WallClock {
 public:
  explicit OffsetClock(LocalDateTime start)
      : start_(start), origin_(std::chrono::steady_clock::now()) {}
  LocalDateTime Now() const override;

 private:
  LocalDateTime start_;
  std::chrono::steady_clock::time_point origin_;
};

}  // namespace tz
