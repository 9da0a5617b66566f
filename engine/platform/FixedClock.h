// Stands still at a set date-time until told to move.
#pragma once
#include <cstdint>

#include "engine/platform/WallClock.h"

namespace tz {

class FixedClock final : public WallClock {
 public:
  explicit FixedClock(LocalDateTime t) : now_(t) {}
  LocalDateTime Now() const override { return now_; }
  void Set(LocalDateTime t) { now_ = t; }
  void Advance(int64_t seconds) { now_ = AddSeconds(now_, seconds); }

 private:
  LocalDateTime now_;
};

}  // namespace tz
