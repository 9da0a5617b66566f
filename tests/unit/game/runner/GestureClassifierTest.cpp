// Drags, taps and keys through the gesture classifier, as the main page and GestureInput feed
// it: a finger's path sampled every frame, on real screen sizes, with the swipe distances the
// saved sensitivity gives.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/core/SwipeSensitivity.h"
#include "game/runner/GestureClassifier.h"

namespace tz {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kAuthored = 50.0f;  // the main page's authored swipe distance

// The commands one drag makes: down at the screen's centre, a straight path of `length`
// pixels at `angle` degrees (0 to the right, 90 up the screen) sampled every frame over
// `seconds`, then the lift.
std::vector<GestureClassifier::Command> Drag(GestureClassifier& g, Vec2 screen, int sensitivity,
                                             float length, float angle, float seconds,
                                             float startTime = 0.0f) {
  float dist = kAuthored + SwipeDistanceOffset(sensitivity);
  Vec2 min{dist, dist};
  double rad = angle * 3.14159265358979323846 / 180.0;
  // Rounded to a thousandth of a pixel, so 45 degrees is an exact tie.
  Vec2 delta{static_cast<float>(std::round(length * std::cos(rad) * 1000.0) / 1000.0),
             static_cast<float>(-std::round(length * std::sin(rad) * 1000.0) / 1000.0)};
  Vec2 from = screen * 0.5f;
  std::vector<GestureClassifier::Command> out;
  auto keep = [&](GestureClassifier::Command c) {
    if (c.command != HeroCommand::none) out.push_back(c);
  };
  keep(g.Feed({PointerPhase::Down, from, 0}, startTime, screen, min));
  int steps = std::max(1, static_cast<int>(std::ceil(seconds / kFrame)));
  for (int i = 1; i <= steps; ++i)
    keep(g.Feed({PointerPhase::Move, from + delta * (static_cast<float>(i) / steps), 0},
                startTime + i * kFrame, screen, min));
  keep(g.Feed({PointerPhase::Up, from + delta, 0}, startTime + steps * kFrame, screen, min));
  return out;
}

TEST(GestureClassifier, DragsBecomeCommandsByLengthAngleScreenAndSensitivity) {
  const Vec2 phone{480, 800}, big{1080, 1920};
  struct Case {
    float length, angle, seconds;
    Vec2 screen;
    int sensitivity;
    HeroCommand want;
  } cases[] = {
      // Sensitivity 60: 48 reference pixels, and a swipe must go past them.
      {48, 0, 0.1f, phone, 60, HeroCommand::none},
      {48.5f, 0, 0.1f, phone, 60, HeroCommand::right},
      {49, 180, 0.1f, phone, 60, HeroCommand::left},
      {48, 90, 0.1f, phone, 60, HeroCommand::none},
      {49, 90, 0.1f, phone, 60, HeroCommand::up},
      {49, 270, 0.1f, phone, 60, HeroCommand::down},
      // 1080 x 1920: 108 pixels across, 115.2 up and down.
      {108, 180, 0.1f, big, 60, HeroCommand::none},
      {109, 180, 0.1f, big, 60, HeroCommand::left},
      {115, 270, 0.1f, big, 60, HeroCommand::none},
      {116, 270, 0.1f, big, 60, HeroCommand::down},
      {60, 0, 0.1f, big, 60, HeroCommand::none},  // a phone's swipe is too short here
      // Higher sensitivity, shorter swipes: 100 gives 40, 0 gives 60.
      {41, 0, 0.1f, phone, 100, HeroCommand::right},
      {91, 0, 0.1f, big, 100, HeroCommand::right},
      {59, 0, 0.1f, phone, 0, HeroCommand::none},
      {61, 0, 0.1f, phone, 0, HeroCommand::right},
      // The larger of the two distances decides; ties are vertical.
      {80, 45, 0.1f, phone, 60, HeroCommand::up},
      {80, 225, 0.1f, phone, 60, HeroCommand::down},
      {80, 30, 0.1f, phone, 60, HeroCommand::right},
      {80, 150, 0.1f, phone, 60, HeroCommand::left},
      {80, 120, 0.1f, phone, 60, HeroCommand::up},
      // No time limit: a slow drag is a swipe once it is long enough; so is one in one frame.
      {100, 0, 2.0f, phone, 60, HeroCommand::right},
      {100, 90, 0.0f, phone, 60, HeroCommand::up},
  };
  for (const Case& c : cases) {
    GestureClassifier g;
    auto got = Drag(g, c.screen, c.sensitivity, c.length, c.angle, c.seconds);
    SCOPED_TRACE(testing::Message()
                 << c.length << " px at " << c.angle << " deg over " << c.seconds << " s on "
                 << c.screen.x << "x" << c.screen.y << ", sensitivity " << c.sensitivity);
    if (c.want == HeroCommand::none) {
      EXPECT_TRUE(got.empty()) << HeroCommandName(got.front().command);
    } else {
      ASSERT_EQ(got.size(), 1u) << "one touch, one swipe";
      EXPECT_EQ(got[0].command, c.want) << HeroCommandName(got[0].command);
      EXPECT_TRUE(got[0].first);
    }
  }
}

TEST(GestureClassifier, OneSwipePerTouchAndOnlyTheFirstMayWait) {
  GestureClassifier g;
  Vec2 screen{480, 800}, min{48, 48};
  EXPECT_EQ(g.Down({240, 400}, 0.0f, screen).command, HeroCommand::none);
  auto c = g.Move({300, 400}, screen, min);
  EXPECT_EQ(c.command, HeroCommand::right);
  EXPECT_TRUE(c.first);
  // The finger goes on (back, then far up): nothing more until it lifts.
  EXPECT_EQ(g.Move({240, 400}, screen, min).command, HeroCommand::none);
  EXPECT_EQ(g.Move({240, 100}, screen, min).command, HeroCommand::none);
  EXPECT_EQ(g.lastSwipe(), HeroCommand::right);
  // A second finger down before the first lifts: its swipe is not a first one.
  g.Down({100, 600}, 1.0f, screen);
  c = g.Move({100, 500}, screen, min);
  EXPECT_EQ(c.command, HeroCommand::up);
  EXPECT_FALSE(c.first);
  g.Up();
  EXPECT_EQ(g.lastSwipe(), HeroCommand::none);
  g.Down({100, 600}, 2.0f, screen);
  EXPECT_TRUE(g.Move({30, 600}, screen, min).first);
}

TEST(GestureClassifier, TwoTapsCloseInPlaceAndTimeAreTheHoverboard) {
  struct Case {
    float gap;    // seconds between the taps
    float apart;  // screen pixels between them
    Vec2 screen;
    bool hoverboard;
  } cases[] =
      {
          {0.1f, 9, {480, 800}, true},     {0.25f, 9, {480, 800}, true},
          {0.3f, 9, {480, 800}, false},    {0.1f, 11, {480, 800}, false},
          {0.1f, 21, {1080, 1920}, true},  // 10 reference pixels are 22.5 here
          {0.1f, 23, {1080, 1920}, false},
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gap << " s, " << c.apart << " px on " << c.screen.x);
    GestureClassifier g;
    Vec2 min{48, 48};
    float t = 3.0f;
    g.Feed({PointerPhase::Down, {240, 400}, 0}, t, c.screen, min);
    g.Feed({PointerPhase::Up, {240, 400}, 0}, t, c.screen, min);
    auto second = g.Feed({PointerPhase::Down, {240 + c.apart, 400}, 0}, t + c.gap, c.screen, min);
    EXPECT_EQ(second.command == HeroCommand::hoverboard, c.hoverboard);
    // A third tap right after a double tap starts no second one.
    g.Feed({PointerPhase::Up, {240 + c.apart, 400}, 0}, t + c.gap, c.screen, min);
    if (c.hoverboard) {
      EXPECT_EQ(g.Down({240 + c.apart, 400}, t + c.gap, c.screen).command, HeroCommand::none);
    }
  }
}

TEST(GestureClassifier, ASwipeIsNoTapForTheDoubleTap) {
  GestureClassifier g;
  Vec2 screen{480, 800};
  // Two quick swipes from one place: two moves, no hoverboard.
  auto first = Drag(g, screen, 60, 60, 180, 0.05f, 1.0f);
  auto second = Drag(g, screen, 60, 60, 180, 0.05f, 1.1f);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].command, HeroCommand::left);
  // A tap and then a touch at its place is a double tap, even when that touch goes on to swipe.
  auto tap = Drag(g, screen, 60, 0, 0, 0.0f, 2.0f);
  EXPECT_TRUE(tap.empty());
  auto both = Drag(g, screen, 60, 60, 90, 0.05f, 2.1f);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].command, HeroCommand::hoverboard);
  EXPECT_EQ(both[1].command, HeroCommand::up);
}

TEST(GestureClassifier, KeysAreTheSameCommandsAndTheBotPressesThemBack) {
  struct Case {
    Key key;
    HeroCommand want;
  } cases[] = {{Key::Left, HeroCommand::left},
               {Key::Right, HeroCommand::right},
               {Key::Up, HeroCommand::up},
               {Key::Down, HeroCommand::down},
               {Key::DoubleTap, HeroCommand::hoverboard},
               {Key::Back, HeroCommand::none},
               {Key::Enter, HeroCommand::none}};
  for (const Case& c : cases) {
    auto got = GestureClassifier::FromKey(c.key);
    EXPECT_EQ(got.command, c.want) << HeroCommandName(c.want);
    if (c.want == HeroCommand::none) continue;
    EXPECT_TRUE(got.first);
    ASSERT_TRUE(GestureClassifier::KeyFor(c.want).has_value());
    EXPECT_EQ(*GestureClassifier::KeyFor(c.want), c.key);
  }
  EXPECT_FALSE(GestureClassifier::KeyFor(HeroCommand::none).has_value());
}

}  // namespace
}  // namespace tz
