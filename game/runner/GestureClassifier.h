// The one place where what a player does becomes a hero command: finger drags and taps (one
// touch at a time, in screen pixels) and the steering keys (arrows and WASD, the space bar,
// a game controller's pad, stick and A button, all reported by the window as `Key`s).
//
// Distances are authored in pixels of the 480 x 800 reference screen (`Modules::KTCScenes`)
// and scaled to the real screen: across by its width, up and down by its height.
//   - A touch that moves more than the swipe distance is a swipe: vertical when the vertical
//     distance is at least the horizontal one (ties are vertical), up when the finger moved
//     up the screen. One touch makes at most one swipe, however far it goes on.
//   - A touch down within `doubleTapDistance` (scaled by the width) of the touch before it, no
//     more than `doubleTapTime` seconds after it, is a double tap: the hoverboard; unless that
//     touch made a swipe (two quick swipes from one place are two moves).
// A swipe's command is "first" when no swipe was made since the last finger lift: only a
// first command may wait in the hero's queue while the hero is busy.
#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "game/runner/HeroCommand.h"

namespace tz {

class GestureClassifier {
 public:
  struct Command {
    HeroCommand command = HeroCommand::none;
    bool first = false;
  };

  float doubleTapDistance = 10.0f;  // reference pixels
  float doubleTapTime = 0.25f;      // seconds of game time

  // One pointer event at game time `now` on a screen of `screen` pixels, with the swipe
  // distances `minSwipeDist` (x across, y up and down) in reference pixels. A lift is read as
  // a last move to where the finger left the screen.
  Command Feed(const PointerEvent& e, float now, Vec2 screen, Vec2 minSwipeDist);
  // The three steps of a touch, as Feed calls them.
  Command Down(Vec2 position, float now, Vec2 screen);
  Command Move(Vec2 position, Vec2 screen, Vec2 minSwipeDist);
  void Up();
  // Forgets the last tap, so the next one cannot make a double tap.
  void ForgetTap() { tapRemembered_ = false; }

  // A steering key's command (always first: a key press is a whole gesture); none for other
  // keys. KeyFor is its inverse (nothing for none), for the bot, which presses keys as a
  // player would.
  static Command FromKey(Key k);
  static std::optional<Key> KeyFor(HeroCommand c);

  Vec2 startPosition() const { return start_; }
  // The current touch may still make a swipe.
  bool swipePending() const { return swipePending_; }
  // The last swipe since the finger lifted (none after a lift).
  HeroCommand lastSwipe() const { return lastSwipe_; }

 private:
  Vec2 start_{0.0f};
  Vec2 tap_{0.0f};
  float tapTime_ = 0.0f;
  bool tapRemembered_ = false;
  bool swipePending_ = false;
  HeroCommand lastSwipe_ = HeroCommand::none;
};

}  // namespace tz
