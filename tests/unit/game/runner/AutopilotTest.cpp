// The bot on the obstacle course (low barriers in every lane, high barriers in every lane,
// trains in one or two lanes, mixed rows), played through the headless client as
// `--autopilot` plays it: it must get through without touching an obstacle.
#include <gtest/gtest.h>

#include "game/runner/Autopilot.h"
#include "support/HeadlessRun.h"

namespace tz {
namespace {

TEST(Autopilot, ClassifiesObstaclesByHeight) {
  struct Case {
    float bottom, top;
    LaneAhead::Kind kind;
  } cases[] = {
      {0.0f, 1.5f, LaneAhead::Kind::low},    // a barrier to jump
      {0.0f, 2.6f, LaneAhead::Kind::low},    // as high as can still be jumped
      {1.6f, 4.0f, LaneAhead::Kind::high},   // a bar to roll under
      {0.0f, 3.8f, LaneAhead::Kind::block},  // a train
      {1.0f, 4.0f, LaneAhead::Kind::block},  // too low to roll under, too high to jump
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyObstacle(c.bottom, c.top, 2.6f, 1.3f), c.kind) << c.bottom << ".." << c.top;
}

TEST(Autopilot, CrossesTheObstacleCourseWithoutTouchingAtStartAndCappedSpeed) {
  test::RunPlace place;
  place.autopilot = true;
  // The run starts at game speed 0.78 (25 units/s); the second case holds the cap of 1.5
  // (48 units/s) from the second second on.
  for (const char* script : {"", "2 set speedGame 1.5\n"}) {
    test::RunResult r = test::RunHeadless(place, "obstacle_course", script, 120.0, 1);
    ASSERT_EQ(r.exitCode, 0);
    nlohmann::json end = r.At("end");
    ASSERT_TRUE(end.contains("autopilot")) << r.raw.substr(0, 500);
    const nlohmann::json& bot = end["autopilot"];
    EXPECT_EQ(end["Modules"]["statusGame"], 2) << script;  // still playing
    EXPECT_EQ(bot["runs"], 1) << script;
    EXPECT_EQ(bot["touches"], 0) << script;
    EXPECT_GT(bot["commands"].get<int>(), 60) << script;
    // 120 s at 25 to 48 units per second: the course's sixteen segments many times over.
    EXPECT_GT(end["Modules"]["scorePlayer"].get<float>(), 2900.0f) << script;
  }
}

TEST(Autopilot, StartsANewRunAfterTheHeroLeavesTheTrack) {
  test::RunPlace place;
  place.autopilot = true;
  // Swipes that carry the hero out of the playing area on the left end the run.
  test::RunResult r = test::RunHeadless(
      place, "obstacle_course",
      "3 swipe left\n3.05 swipe left\n3.3 swipe left\n3.6 swipe left\n4 dump out\n", 10.0, 1);
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.Get("out", "Modules", "statusGame"), 5);  // over
  nlohmann::json end = r.At("end");
  EXPECT_EQ(end["Modules"]["statusGame"], 2);
  EXPECT_EQ(end["autopilot"]["runs"], 2);
  EXPECT_EQ(end["autopilot"]["crashes"], 1);
  EXPECT_NEAR(end["hero"]["y"].get<float>(), 0.0f, 3.0f);  // back on the track
  EXPECT_GT(end["Modules"]["scorePlayer"].get<float>(), 50.0f);
}

TEST(Autopilot, StartsTheHoverboardBeforeAWallAcrossEveryLane) {
  test::RunPlace place;
  place.autopilot = true;
  place.fixtures = TZ_TEST_FIXTURE_DIR "/autopilot";
  // One row of trains across all three lanes, then open road: with hoverboards in stock the
  // bot starts one just before the wall and the hoverboard takes the crash.
  test::RunResult with = test::RunHeadless(place, "wall_course", "", 12.0, 1);
  ASSERT_EQ(with.exitCode, 0);
  nlohmann::json end = with.At("end");
  EXPECT_EQ(end["autopilot"]["hoverboards"], 1);
  EXPECT_EQ(end["autopilot"]["crashes"], 0);
  EXPECT_EQ(end["Modules"]["statusGame"], 2);
  // Without one the wall ends the run.
  test::RunResult without = test::RunHeadless(place, "wall_course", "0 set totalSkis 0\n", 12.0, 1);
  ASSERT_EQ(without.exitCode, 0);
  EXPECT_EQ(without.Get("end", "autopilot", "hoverboards"), 0);
  EXPECT_GE(without.Get("end", "autopilot", "crashes").get<int>(), 1);
}

}  // namespace
}  // namespace tz
