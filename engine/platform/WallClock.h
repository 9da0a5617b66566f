// Where the local date and time come from. Named apart from the engine core's frame Clock so
// game code can include both headers.
#pragma once
#include "engine/platform/LocalDateTime.h"

namespace tz {

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual LocalDateTime Now() const = 0;
};

}  // namespace tz
