// What the hero's pickups of mission items and challenge letters reach: the progress of the
// active mission and challenge lives in game/progression, which registers itself here, so the
// runner counts a pickup without depending on the layer above it. With nothing registered
// (test scenes without progression) a pickup counts for nothing.
#pragma once
#include <string>

namespace tz {

class MissionPickups {
 public:
  virtual ~MissionPickups() = default;
  // One mission item picked up in the run.
  virtual void PickMissionItem() = 0;
  // A challenge letter `value` that was set up for position `index` of the word. True when
  // the challenge panel was shown and should be hidden again a moment later.
  virtual bool PickLetter(const std::string& value, int index) = 0;

  // The registered progress, or null. Set(nullptr) unregisters; the owner outlives its use.
  static MissionPickups* Get();
  static void Set(MissionPickups* pickups);
};

}  // namespace tz
