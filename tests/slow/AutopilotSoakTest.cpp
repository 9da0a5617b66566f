// Thirty minutes of game time played by the bot on the real city (the main scene, after the
// loading scene): the run must neither fail nor keep making objects or tasks. Run it in the
// sanitizer build too (TZ_SANITIZE=1 TZ_SLOW=1 ./check).
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>

#include "support/HeadlessRun.h"

namespace tz {
namespace {

TEST(AutopilotSoak, ThirtyMinutesWithoutErrorsOrGrowth) {
  // A snapshot every 10 s. Timer panels, pop-ups and worn power-up models come and go during
  // a run, so growth is judged by the floor: the fewest objects (and tasks) seen in the last
  // ten minutes against the fewest seen in minutes 2 to 12. Anything made per run and never
  // released raises the floor run after run.
  std::ostringstream script;
  for (int s = 10; s <= 30 * 60; s += 10) script << s << " dump s" << s << "\n";
  test::RunPlace place;
  place.autopilot = true;
  test::RunResult r = test::RunHeadless(place, "main", script.str(), 30 * 60.0 + 1.0, 7);
  ASSERT_EQ(r.exitCode, 0);
  auto floorOf = [&](int from, int to, const char* what) {
    int least = std::numeric_limits<int>::max();
    for (int s = from; s <= to; s += 10) {
      nlohmann::json d = r.At("s" + std::to_string(s));
      if (d.is_null()) continue;
      least = std::min(least, d["world"][what].get<int>());
    }
    return least;
  };
  int early = floorOf(120, 720, "objects"), late = floorOf(1200, 1800, "objects");
  ASSERT_NE(early, std::numeric_limits<int>::max());
  ASSERT_NE(late, std::numeric_limits<int>::max());
  EXPECT_LE(late, early + 2) << "objects: fewest in minutes 2-12 " << early << ", in the last ten "
                             << late;
  EXPECT_LE(floorOf(1200, 1800, "tasks"), floorOf(120, 720, "tasks") + 1);
  nlohmann::json last = r.At("s1800");
  ASSERT_FALSE(last.is_null());
  const nlohmann::json& bot = last["autopilot"];
  EXPECT_GT(bot["playSeconds"].get<float>(), 20 * 60.0f);  // mostly playing, not waiting
  EXPECT_GT(last["Modules"]["scorePlayer"].get<float>() + bot["bestScore"].get<float>(), 1000.0f);
}

}  // namespace
}  // namespace tz
