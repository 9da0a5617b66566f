// The registry's RunEndScreens made of the run-end screens (RunEnd) and the save-me dialog, so
// the hero and the track start them by a typed call. Registered with the screens' types.
#pragma once
#include "game/core/RunEndScreens.h"

namespace tz {

class RunEndSteps : public RunEndScreens {
 public:
  static RunEndSteps& Instance();

  void StartSaveMe() override;
  void HandleGameOver() override;
  void BonusMissionsChallenge(int kind, const std::string& title, int amount) override;
  void ShowMessageBonusRoad(int kind) override;
};

}  // namespace tz
