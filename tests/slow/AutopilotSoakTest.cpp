// Thirty minutes of game time played by the bot on the real city (the main scene, after the
// loading scene): the run must neither fail nor keep making objects or tasks. Run it in the
// sanitizer build too (TZ_SANITIZE=1 TZ_SLOW=1 ./check).
#include <gtest/gtest.h>

#include <sstream>

#include "support/HeadlessRun.h"

namespace tz {
namespace {

TEST(AutopilotSoak, ThirtyMinutesWithoutErrorsOrGrowth) {
  std::ostringstream script;
  for (int minute = 1; minute <= 30; ++minute) script << minute * 60 << " dump m" << minute << "\n";
  test::RunPlace place;
  place.autopilot = true;
  test::RunResult r = test::RunHeadless(place, "main", script.str(), 30 * 60.0 + 1.0, 7);
  ASSERT_EQ(r.exitCode, 0);
  nlohmann::json first = r.At("m2"), last = r.At("m30");
  ASSERT_FALSE(first.is_null());
  ASSERT_FALSE(last.is_null());
  // After the first minutes (the pool, the first runs) the world holds what it held.
  EXPECT_LE(last["world"]["objects"].get<int>(), first["world"]["objects"].get<int>() + 5);
  EXPECT_LE(last["world"]["tasks"].get<int>(), first["world"]["tasks"].get<int>() + 2);
  const nlohmann::json& bot = last["autopilot"];
  EXPECT_GT(bot["playSeconds"].get<float>(), 20 * 60.0f);  // mostly playing, not waiting
  EXPECT_GT(last["Modules"]["scorePlayer"].get<float>() + bot["bestScore"].get<float>(), 1000.0f);
}

}  // namespace
}  // namespace tz
