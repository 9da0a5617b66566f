// What the main page asks of the missions and challenges, in the progression module above it:
// the in-run progress panels are filled when they show. The progression module registers the
// implementation (MissionProgress); without it the panels show as authored.
#pragma once

namespace tz {

class MissionPanels {
 public:
  virtual ~MissionPanels() = default;

  // Fills the mission progress panel from the mission in use.
  virtual void UpdateValueMissions() = 0;
  // Fills the challenge panel (the letters collected) from the challenge in use.
  virtual void UpdateValueChallenge() = 0;

  // The registered panels (null until they are set); the caller keeps them alive.
  static MissionPanels* Get();
  static void Set(MissionPanels* panels);
};

}  // namespace tz
