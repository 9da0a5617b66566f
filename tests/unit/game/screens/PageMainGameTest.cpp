// The main page's touch input: swipe thresholds from the saved sensitivity on the real screen
// size, ties read as vertical, one swipe per touch, and the double tap's distance and time.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/screens/PageMainGame.h"

namespace tz {
namespace {

class MainPageInput : public ::testing::Test {
 protected:
  void SetUp() override {
    Modules::ResetStatics();
    Modules::world = &world;
    page = world.CreateObject("MainCamera")->AddComponent<PageMainGame>();
    world.Step(0.02f);  // created: the thresholds copied and set from the sensitivity
  }
  void TearDown() override { Modules::world = nullptr; }
  void Screen(Vec2 size) { Input::Of(world).screenSize = size; }
  // One touch: down at `from`, held at `to`; the direction read (empty: none), finger lifted.
  std::string Drag(Vec2 from, Vec2 to) {
    page->InputButtonDown(from);
    page->InputButtonStay(to);
    std::string read(HeroCommandName(page->gesture.lastSwipe()));
    page->InputButtonUp();
    page->ResetDoubleTap();
    return read;
  }
  World world;
  PageMainGame* page = nullptr;
};

TEST_F(MainPageInput, SensitivitySetsTheThresholdsOnTheRealScreenSize) {
  EXPECT_FLOAT_EQ(page->minSwipeDistX, 48.0f) << "sensitivity 60 from the authored 50";
  struct Case {
    Vec2 screen, delta;
    const char* read;
  } cases[] = {
      {{480, 800}, {48, 0}, ""},      {{480, 800}, {48.5f, 0}, "right"},
      {{480, 800}, {0, -48}, ""},     {{480, 800}, {0, -49}, "up"},
      {{1080, 1920}, {-108, 0}, ""},  {{1080, 1920}, {-109, 0}, "left"},
      {{1080, 1920}, {0, 115}, ""},   {{1080, 1920}, {0, 116}, "down"},
      {{480, 800}, {60, 60}, "down"}, {{480, 800}, {-60, -60}, "up"},  // ties are vertical
  };
  for (const Case& c : cases) {
    Screen(c.screen);
    Vec2 from{c.screen.x * 0.5f, c.screen.y * 0.5f};
    EXPECT_EQ(Drag(from, from + c.delta), c.read)
        << c.screen.x << "x" << c.screen.y << " moved " << c.delta.x << "," << c.delta.y;
  }
  // A higher sensitivity means shorter swipes.
  Modules::valueSensitivity = 100;
  Modules::UpdateValueSensitivity();
  EXPECT_FLOAT_EQ(page->minSwipeDistX, 40.0f);
  Screen({480, 800});
  EXPECT_EQ(Drag({100, 400}, {141, 400}), "right");
}

TEST_F(MainPageInput, ATouchMakesOneSwipeUntilTheFingerLifts) {
  page->InputButtonDown({240, 400});
  page->InputButtonStay({300, 400});
  EXPECT_EQ(page->gesture.lastSwipe(), HeroCommand::right);
  EXPECT_FALSE(page->gesture.swipePending());
  page->InputButtonStay({240, 300});  // keeps moving: no second move
  EXPECT_EQ(page->gesture.lastSwipe(), HeroCommand::right);
  page->InputButtonUp();
  EXPECT_EQ(page->gesture.lastSwipe(), HeroCommand::none);
}

TEST_F(MainPageInput, TwoTapsCloseTogetherWithinAQuarterSecondAreADoubleTap) {
  struct Case {
    float gap;    // seconds between the taps
    float apart;  // reference pixels between them
    int doubles;
  } cases[] = {{0.1f, 9, 1}, {0.3f, 9, 0}, {0.1f, 11, 0}};
  for (const Case& c : cases) {
    page->doubleTaps = 0;
    page->ResetDoubleTap();
    page->InputButtonDown({240, 400});
    page->InputButtonUp();
    for (float t = 0; t < c.gap - 1e-4f; t += 0.02f) world.Step(0.02f);
    page->InputButtonDown({240 + c.apart, 400});
    page->InputButtonUp();
    EXPECT_EQ(page->doubleTaps, c.doubles) << c.gap << " s, " << c.apart << " px";
  }
}

TEST_F(MainPageInput, TwoQuickSwipesFromOnePlaceAreNoDoubleTap) {
  page->InputButtonDown({240, 400});
  page->InputButtonStay({180, 400});
  page->InputButtonUp();
  world.Step(0.02f);
  page->InputButtonDown({240, 400});
  page->InputButtonStay({180, 400});
  EXPECT_EQ(page->doubleTaps, 0) << "a touch that swiped was no tap";
  page->InputButtonUp();
  // A tap there and a touch at once after it still are one.
  page->InputButtonDown({240, 400});
  page->InputButtonUp();
  page->InputButtonDown({240, 400});
  EXPECT_EQ(page->doubleTaps, 1);
}

}  // namespace
}  // namespace tz
