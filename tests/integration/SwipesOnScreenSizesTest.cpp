// The main scene played by a script of finger drags on a phone-sized and on a large screen:
// the same drags, scaled to the screen, make the same lane changes and jumps, and a drag that
// is long enough on the small screen is too short on the large one.
#include <gtest/gtest.h>

#include <string>

#include "support/HeadlessRun.h"

namespace tz {
namespace {

// Drags given as fractions of the screen (so they scale with it) from its centre, with the
// run started from the menu. Each drag waits its half second, so no two start together (two
// touches at one place within 0.25 s are a double tap).
std::string Script(int w, int h, float leftFraction) {
  auto at = [&](float fx, float fy) {
    return std::to_string(w * fx) + " " + std::to_string(h * fy);
  };
  std::string s = "0 set gameGuide \"NO\"\n3.6 press ClickPlayGame\n";
  // Left by `leftFraction` of the width over 0.1 s; then up 8.75% of the height over 0.15 s;
  // then right by an eighth of the width in one frame.
  s += "7 drag " + at(0.5f, 0.5f) + " " + at(0.5f - leftFraction, 0.5f) + " 0.1\n";
  s += "7.5 dump left\n";
  s += "8 drag " + at(0.5f, 0.5f) + " " + at(0.5f, 0.5f - 0.0875f) + " 0.15\n";
  s += "8.25 dump jump\n";
  s += "9.5 drag " + at(0.5f, 0.5f) + " " + at(0.625f, 0.5f) + "\n";
  s += "10 dump right\n";
  return s;
}

TEST(SwipesOnScreenSizes, TheSameDragsMoveTheHeroAlikeOnAPhoneAndALargeScreen) {
  test::RunPlace phone, large;
  large.screenWidth = 1080;
  large.screenHeight = 1920;
  // An eighth of the width: 60 pixels of 480, 135 of 1080, past 48 and 108 (sensitivity 60).
  auto a = test::RunHeadless(phone, "main", Script(480, 800, 0.125f), 10.1);
  auto b = test::RunHeadless(large, "main", Script(1080, 1920, 0.125f), 10.1);
  ASSERT_EQ(a.exitCode, 0);
  ASSERT_EQ(b.exitCode, 0);
  EXPECT_EQ(a.Get("left", "hero", "numberLaneOld"), -1);
  EXPECT_GT(a.Get("jump", "hero", "y").get<double>(), 1.0) << "the upward drag jumped";
  EXPECT_EQ(a.Get("right", "hero", "numberLaneOld"), 0);
  EXPECT_EQ(a.Get("right", "Modules", "useSkis"), false) << "no drag was a double tap";
  for (const char* label : {"left", "jump", "right"})
    EXPECT_EQ(a.Get(label, "hero"), b.Get(label, "hero")) << label;

  // 60 pixels on the large screen is not a swipe: the hero stays in its lane.
  auto c = test::RunHeadless(large, "main", Script(1080, 1920, 60.0f / 1080.0f), 10.1);
  ASSERT_EQ(c.exitCode, 0);
  EXPECT_EQ(c.Get("left", "hero", "numberLaneOld"), 0);
}

}  // namespace
}  // namespace tz
