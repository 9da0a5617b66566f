// The airborne coin trail in the main scene: a jetpack flight holds the hero high above the
// track, and the trail laid ahead of it runs where the hero flies, so a flight collects coins.
#include <gtest/gtest.h>

#include <cmath>

#include "support/HeadlessRun.h"

namespace tz {
namespace {

TEST(AirTrail, AJetpackFlightCollectsTrailCoins) {
  // The bot presses play on the menu and runs; the jetpack is given at 10 s, and the flight is
  // sampled once a second while it lasts.
  std::string script =
      "0.0 set gameGuide \"NO\"\n"
      "10.0 call hero.RunFunctionItem TypeItems.jetpack 0 false\n"
      "10.0 dump given\n";
  for (int t = 11; t <= 24; ++t)
    script += std::to_string(t) + ".0 dump t" + std::to_string(t) + "\n";
  test::RunPlace place;
  place.autopilot = true;
  test::RunResult r = test::RunHeadless(place, "main", script, 25.0, 3);
  ASSERT_EQ(r.exitCode, 0) << r.raw.substr(0, 2000);
  nlohmann::json given = r.At("given");
  ASSERT_TRUE(given.is_object());
  int before = given["Modules"]["coinPlayer"].get<int>();
  int flying = 0, gained = 0, prev = before;
  for (int t = 11; t <= 24; ++t) {
    nlohmann::json d = r.At("t" + std::to_string(t));
    ASSERT_TRUE(d.is_object()) << t;
    int coins = d["Modules"]["coinPlayer"].get<int>();
    if (d["Modules"]["useRocket"].get<bool>() && d["hero"]["y"].get<double>() > 15.0) {
      ++flying;
      gained += coins - prev;
    }
    prev = coins;
  }
  EXPECT_GE(flying, 3) << "the jetpack flight lasts some seconds";
  // Up there only the trail's coins can be taken: ground coins are 19 units below.
  EXPECT_GE(gained, 10) << "coins taken while flying";
}

}  // namespace
}  // namespace tz
