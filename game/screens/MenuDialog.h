// A dialog of the menu (missions, challenge, finding an opponent, free hoverboards and keys,
// the review): the main page switches it on, fires its "TriOpen" and starts it through this
// interface, whichever module's dialog the scene puts on the object.
#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"

namespace tz {

class MenuDialog : public Component {
 public:
  // Fills the dialog each time it is shown.
  virtual void StartShowMessage() = 0;
  // What the dialog shows beyond its texts, for the run's dumps (null: nothing more).
  virtual nlohmann::ordered_json Describe() { return nullptr; }
};

}  // namespace tz
