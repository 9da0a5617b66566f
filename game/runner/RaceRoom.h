// What the hero asks of the two-player race's room client, in the online module above it: a
// crash during a race leaves the room (the other player wins). The online module registers the
// implementation; until it does (the room client is planned) a race crash only stops the run.
#pragma once

namespace tz {

class RaceRoom {
 public:
  virtual ~RaceRoom() = default;

  // Leaves the race's room.
  virtual void CancelRoom() = 0;

  // The registered room client (null until one is set); the caller keeps it alive.
  static RaceRoom* Get();
  static void Set(RaceRoom* room);
};

}  // namespace tz
