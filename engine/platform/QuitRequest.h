// The game asking the application to close (the settings dialog's quit): the main loop reads
// the flag after each frame and ends the run the way closing the window does.
#pragma once
#include "engine/core/World.h"

namespace tz {

class QuitRequest : public System {
 public:
  static QuitRequest& Of(World& world);  // made on first use
  void Request() { requested_ = true; }
  bool requested() const { return requested_; }

 private:
  bool requested_ = false;
};

}  // namespace tz
