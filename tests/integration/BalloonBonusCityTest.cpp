// The balloon and the bonus road on the real city track, with the bot playing: both trips end
// with the hero running on a normal scene again (the drops land on the track).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/HeadlessRun.h"

namespace tz {
namespace {

TEST(BalloonBonusCity, BothTripsEndRunningOnTheTrack) {
  std::string script = "0 set gameGuide \"NO\"\n";
  for (int i = 1; i <= 120; ++i) {
    double t = i * 0.5;
    if (i == 20) script += "10 call hero.RunFunctionItem TypeItems.balloon 0 false\n";
    if (i == 60) script += "30 call hero.RunFunctionItem TypeItems.roadBonus 0 false\n";
    script += std::to_string(t) + " dump p" + std::to_string(i) + "\n";
  }
  test::RunPlace place;
  place.autopilot = true;
  auto r = test::RunHeadless(place, "main", script, 60.0, 1);
  ASSERT_EQ(r.exitCode, 0);
  auto at = [&](int i) { return r.At("p" + std::to_string(i)); };
  auto status = [&](int i) { return at(i)["Modules"]["statusGame"].get<int>(); };
  auto y = [&](int i) { return at(i)["hero"]["y"].get<double>(); };
  const int flyScene = 4, play = 2, bonusEffect = 6;

  // The balloon: climb, drop, landing clip, running again on the new scene.
  ASSERT_EQ(status(20), flyScene);
  int back = -1;
  for (int i = 21; i < 60 && back < 0; ++i)
    if (status(i) == play) back = i;
  ASSERT_GT(back, 0) << "the balloon trip ends";
  EXPECT_NE(at(back)["track"]["indexScenesNow"], at(19)["track"]["indexScenesNow"])
      << "another scene below";
  EXPECT_GT(y(back), -1.0);

  // The bonus road: entry, the bonus scene, a drop, the return and the fall onto the track.
  ASSERT_EQ(status(60), bonusEffect);
  int ret = -1;
  for (int i = 61; i <= 120 && ret < 0; ++i)
    if (!at(i)["Modules"]["useBonus"].get<bool>()) ret = i;
  ASSERT_GT(ret, 0) << "the bonus road ends";
  for (int i = ret; i <= std::min(ret + 6, 120); ++i)
    EXPECT_GT(y(i), -5.0) << "the fall after the return lands on the track (" << i * 0.5 << " s)";
}

TEST(BalloonBonusCity, FlightsAndEntriesOnTheBonusRoadAreRefused) {
  // A second entry, the balloon or a flight offered all along the bonus road: the road runs
  // once, and its end still returns to a normal scene, where the hero lands and runs on.
  for (const char* kind : {"roadBonus", "balloon", "jetpack"}) {
    SCOPED_TRACE(kind);
    std::string offer = std::string(" call hero.RunFunctionItem TypeItems.") + kind + " 0 false\n";
    std::string script =
        "0 set gameGuide \"NO\"\n10 call hero.RunFunctionItem TypeItems.roadBonus 0 false\n";
    for (int i = 1; i <= 120; ++i) {
      double t = i * 0.5;
      if (t > 10.0 && t < 40.0) script += std::to_string(t) + offer;
      script += std::to_string(t) + " dump p" + std::to_string(i) + "\n";
    }
    test::RunPlace place;
    place.autopilot = true;
    auto r = test::RunHeadless(place, "main", script, 60.0, 1);
    ASSERT_EQ(r.exitCode, 0);
    auto at = [&](int i) { return r.At("p" + std::to_string(i)); };
    int onRoad = -1, ret = -1;
    for (int i = 21; i <= 120 && ret < 0; ++i) {
      bool bonus = at(i)["Modules"]["useBonus"].get<bool>();
      if (bonus && onRoad < 0) onRoad = i;
      if (!bonus && onRoad > 0) ret = i;
    }
    ASSERT_GT(ret, 0) << "the bonus road ends";
    for (int i = ret + 2; i <= std::min(ret + 12, 120); ++i) {
      SCOPED_TRACE(std::to_string(i * 0.5) + " s");
      auto d = at(i);
      EXPECT_GT(d["hero"]["y"].get<double>(), -5.0) << "on the track";
      EXPECT_FALSE(d["Modules"]["useBonus"].get<bool>());
      const auto& laid = d["track"]["laid"];
      EXPECT_GE(laid.size(), 3u) << "the track goes on";
      for (const auto& segment : laid)
        EXPECT_NE(segment["code"].get<std::string>().rfind("B", 0), 0u) << "a normal scene";
    }
  }
}

}  // namespace
}  // namespace tz
