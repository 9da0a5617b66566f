// The run reset's parts from the modules above the registry: the online module's rival loader
// and the track's raised pickups (the registry's RunResetParts, registered with the types).
#pragma once
#include "game/core/RunResetParts.h"

namespace tz {

class GameRunReset : public RunResetParts {
 public:
  static GameRunReset& Instance();

  void RestartRivals() override;
  void ResetRaisedItems() override;
};

}  // namespace tz
