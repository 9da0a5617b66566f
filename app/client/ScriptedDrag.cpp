/*
 * Plays a drag as pointer events pushed to the input: a Down from Start, a Move from each Frame
 * while active, then an Up at the place of the last Move.
 */
#include "ScriptedDrag.h"

#include <algorithm>

#include "engine/platform/Input.h"

namespace tz::client {

void ScriptedDrag::Start(Vec2 from, Vec2 to, double seconds, double now, Input& input) {
  if (active_) Lift(input);
  from_ = at_ = from;
  to_ = to;
  start_ = now;
  seconds_ = seconds;
  active_ = true;
  input.PushPointer({PointerPhase::Down, from, 0});
  if (seconds <= 0.0) Frame(now, input);
}

void ScriptedDrag::Frame(double now, Input& input) {
  if (!active_) return;
  // A drag of no duration counts as finished, which also avoids dividing by zero. A late frame is
  // clamped: 2.5 s into a 2 s drag gives 1, the exact end.
  double f = seconds_ > 0.0 ? std::clamp((now - start_) / seconds_, 0.0, 1.0) : 1.0;
  at_ = from_ + (to_ - from_) * static_cast<float>(f);
  input.PushPointer({PointerPhase::Move, at_, 0});
  if (f >= 1.0) Lift(input);
}

void ScriptedDrag::Lift(Input& input) {
  input.PushPointer({PointerPhase::Up, at_, 0});
  active_ = false;
}

}  // namespace tz::client
