// The device's wall clock in its local time zone (localtime_r).
#pragma once
#include "engine/platform/WallClock.h"

namespace tz {

class SystemClock final : public WallClock {
 public:
  LocalDateTime Now() const override;
};

}  // namespace tz
