/*
 * Turns pointer events and keys into hero commands. A Down starts a possible swipe and is compared
 * with the remembered tap, a Move becomes a direction once it has gone far enough from the start,
 * and an Up ends the touch. Distances are scaled from the Modules::KTCScenes reference size to the
 * real screen, and one touch gives at most one swipe.
 */
#include "game/runner/GestureClassifier.h"

#include <cmath>

#include "game/core/Modules.h"

namespace tz {

GestureClassifier::Command GestureClassifier::Feed(const PointerEvent& e, float now, Vec2 screen,
                                                   Vec2 minSwipeDist) {
  switch (e.phase) {
    case PointerPhase::Down:
      return Down(e.position, now, screen);
    case PointerPhase::Move:
      return Move(e.position, screen, minSwipeDist);
    case PointerPhase::Up: {
      // The release position is tried first, as Up clears the pending swipe; a fast flick may
      // cross the threshold only here.
      Command c = Move(e.position, screen, minSwipeDist);
      Up();
      return c;
    }
  }
  return {};
}

GestureClassifier::Command GestureClassifier::Down(Vec2 position, float now, Vec2 screen) {
  Command c;
  float near = doubleTapDistance * screen.x / Modules::KTCScenes.x;
  if (tapRemembered_ && now - tapTime_ <= doubleTapTime && glm::length(position - tap_) <= near) {
    c = {HeroCommand::hoverboard, true};
    // Forgetting the tap makes a third quick tap start a new pair instead of giving a second
    // hoverboard.
    tapRemembered_ = false;
  } else {
    tap_ = position;
    tapTime_ = now;
    tapRemembered_ = true;
  }
  start_ = position;
  swipePending_ = true;
  return c;
}

GestureClassifier::Command GestureClassifier::Move(Vec2 position, Vec2 screen, Vec2 minSwipeDist) {
  if (!swipePending_) return {};
  float dx = std::fabs(position.x - start_.x);
  float dy = std::fabs(position.y - start_.y);
  HeroCommand dir;
  // The longer axis decides and a tie is vertical. Distances run from the start of the touch, so a
  // slow drag adds up over several events until it exceeds the threshold.
  if (dx <= dy) {
    if (dy <= minSwipeDist.y * screen.y / Modules::KTCScenes.y) return {};
    // Screen y grows downwards: a finger moving up has a smaller y.
    dir = position.y < start_.y ? HeroCommand::up : HeroCommand::down;
  } else {
    if (dx <= minSwipeDist.x * screen.x / Modules::KTCScenes.x) return {};
    dir = position.x > start_.x ? HeroCommand::right : HeroCommand::left;
  }
  Command c{dir, lastSwipe_ == HeroCommand::none};
  lastSwipe_ = dir;
  swipePending_ = false;
  // A touch that swiped was no tap: two quick swipes from one place are two moves, not a
  // hoverboard.
  tapRemembered_ = false;
  return c;
}

void GestureClassifier::Up() {
  lastSwipe_ = HeroCommand::none;
  swipePending_ = false;
}

GestureClassifier::Command GestureClassifier::FromKey(Key k) {
  switch (k) {
    case Key::Left:
      return {HeroCommand::left, true};
    case Key::Right:
      return {HeroCommand::right, true};
    case Key::Up:
      return {HeroCommand::up, true};
    case Key::Down:
      return {HeroCommand::down, true};
    case Key::DoubleTap:
      return {HeroCommand::hoverboard, true};
    default:
      return {};
  }
}

// The inverse of FromKey; none has no key and gives nullopt.
std::optional<Key> GestureClassifier::KeyFor(HeroCommand c) {
  switch (c) {
    case HeroCommand::left:
      return Key::Left;
    case HeroCommand::right:
      return Key::Right;
    case HeroCommand::up:
      return Key::Up;
    case HeroCommand::down:
      return Key::Down;
    case HeroCommand::hoverboard:
      return Key::DoubleTap;
    case HeroCommand::none:
      break;
  }
  return std::nullopt;
}

}  // namespace tz
