// The active mission's and challenge's progress within a run: the pickups the hero reports
// (through game/core's MissionPickups), the completion that remembers the record as done today
// and grants its reward through the reward popup, and the two head-up panels
// (`Modules::panelMissions`: icon and "3/10"; `Modules::panelChallenge`: the word's letters,
// yellow once picked up). Installed once by RegisterProgressionTypes; it also answers the
// registry operations "UpdateValueMissions" and "UpdateValueChallenge" the main page calls.
#pragma once
#include <string>

#include "game/core/MissionPickups.h"
#include "game/screens/MissionPanels.h"

namespace tz {

class MissionProgress : public MissionPickups, public MissionPanels {
 public:
  void PickMissionItem() override;
  bool PickLetter(const std::string& value, int index) override;
  void UpdateValueMissions() override;
  void UpdateValueChallenge() override;

  // Registers the pickups and the panels (again is harmless).
  static void Install();
};

}  // namespace tz
