// A finger's drag that a script asks for, spread over the frames it lasts: the touch goes down
// at its start, moves along the straight path once a frame, and lifts at its end.
#pragma once
#include "engine/core/Math.h"

namespace tz {
class Input;
}

namespace tz::client {

class ScriptedDrag {
 public:
  // Starts a drag at unscaled time `now` (a drag still under way lifts first, where it is).
  // One of no length in time goes down, moves and lifts in this frame.
  void Start(Vec2 from, Vec2 to, double seconds, double now, Input& input);
  // The drag's part in this frame's input: the move to where it is at `now`, and the lift
  // once it has lasted its time.
  void Frame(double now, Input& input);
  bool active() const { return active_; }

 private:
  void Lift(Input& input);
  Vec2 from_{0.0f}, to_{0.0f}, at_{0.0f};
  double start_ = 0.0, seconds_ = 0.0;
  bool active_ = false;
};

}  // namespace tz::client
