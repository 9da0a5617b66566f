// The active mission's and challenge's progress within a run: the pickups the hero reports
// (through game/core's MissionPickups), the completion that remembers the record as done today
// and grants its reward through the reward popup, and the two head-up panels
// (`Modules::panelMissions`: icon and "3/10"; `Modules::panelChallenge`: the word's letters,
// yellow once picked up). Installed once by RegisterProgressionTypes; it also answers the
// registry operations "UpdateValueMissions" and "UpdateValueChallenge" the main page calls.
#pragma once
#include <string>

#include "game/core/MissionPickups.h"

namespace tz {

class MissionProgress : public MissionPickups {
 public:
  void PickMissionItem() override;
  bool PickLetter(const std::string& value, int index) override;

  static void UpdateValueMissions();
  static void UpdateValueChallenge();

  // Registers the pickups and the operations (again after a registry reset is harmless).
  static void Install();
};

}  // namespace tz
