// The chaser on the flat scene, driven by scripts: the delay of its copy of the hero's path,
// its two depths with their speed and visibility, and its end-of-run clips.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/HeadlessRun.h"

namespace tz {
namespace {

using test::RunHeadless;

const char* kNoGuide = "0 set gameGuide \"NO\"\n";

double Chaser(const nlohmann::json& d, const char* f) { return d["chaser"][f].get<double>(); }

TEST(Chaser, CopiesTheHerosPathAboutAFifthOfASecondLater) {
  std::string s = kNoGuide;
  s += "0.5 swipe left\n";
  for (int i = 0; i < 40; ++i)
    s += std::to_string(0.5 + i / 60.0) + " dump f" + std::to_string(i) + "\n";
  auto r = RunHeadless("flat", s, 1.3);
  ASSERT_EQ(r.exitCode, 0);
  std::vector<double> t, heroX, target;
  for (int i = 0; i < 40; ++i) {
    auto d = r.At("f" + std::to_string(i));
    t.push_back(d["t"].get<double>());
    heroX.push_back(d["hero"]["x"].get<double>());
    target.push_back(d["chaser"]["pointNewEnemy"][0].get<double>());
  }
  // For every copied x inside the move, when did the hero pass it?
  int checked = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!(target[i] < -0.5 && target[i] > -4.5)) continue;
    for (size_t j = 1; j < t.size(); ++j) {
      if (!(heroX[j] <= target[i] && heroX[j - 1] > target[i])) continue;
      double k = (target[i] - heroX[j - 1]) / (heroX[j] - heroX[j - 1]);
      double when = t[j - 1] + k * (t[j] - t[j - 1]);
      EXPECT_NEAR(t[i] - when, 0.2, 0.035) << "frame " << i;
      ++checked;
    }
  }
  EXPECT_GE(checked, 5);
  // The chaser itself closes on its target within a few frames.
  EXPECT_NEAR(Chaser(r.At("f39"), "x"), -5.0, 0.05);
}

TEST(Chaser, FallsBackAfterFiveSecondsAndComesNearAgainAtItsDepthSpeed) {
  auto r = RunHeadless("flat",
                       std::string(kNoGuide) +
                           "0.5 dump near\n5.1 dump leaving\n5.3 dump leaving2\n"
                           "6.5 dump far\n7.0 set distanceEnemy 1\n7.01 dump coming\n"
                           "8.5 dump back\n",
                       8.6);
  ASSERT_EQ(r.exitCode, 0);
  auto near = r.At("near");
  EXPECT_NEAR(Chaser(near, "z"), -3.5, 1e-4);
  EXPECT_TRUE(near["chaser"]["visible"].get<bool>());
  EXPECT_EQ(near["chaser"]["clip"], "police_run");
  // Going far at 15 x speedGame = 11.7 units per second, still visible on the way.
  double z1 = Chaser(r.At("leaving"), "z"), z2 = Chaser(r.At("leaving2"), "z");
  EXPECT_NEAR((z1 - z2) / 0.2, 11.7, 0.3);
  EXPECT_TRUE(r.Get("leaving", "chaser", "visible").get<bool>());
  auto far = r.At("far");
  EXPECT_EQ(far["Modules"]["distanceEnemy"], 2);
  EXPECT_NEAR(Chaser(far, "z"), -14.0, 1e-4);
  EXPECT_FALSE(far["chaser"]["visible"].get<bool>());
  // Near again: shown at once, then at the near depth.
  EXPECT_TRUE(r.Get("coming", "chaser", "visible").get<bool>());
  EXPECT_LT(Chaser(r.At("coming"), "z"), -13.0);
  EXPECT_NEAR(Chaser(r.At("back"), "z"), -3.5, 1e-4);
}

TEST(Chaser, PlaysItsEndClipByTheHerosCrashOnceTheRunIsOver) {
  struct Case {
    const char* heroStatus;
    const char* clip;
  } cases[] = {{"9", "police_attack"}, {"8", "police_stun"}, {"7", "police_stun"}};
  for (const Case& c : cases) {
    // A catch: the chaser is placed near in its own x, then the run ends.
    std::string s = std::string(kNoGuide) + "6.0 dump far\n6.1 set distanceEnemy 0\n" +
                    "6.1 call chaser.SetNearFarPoint false\n6.1 set hero.statusHero 1\n" +
                    "6.1 set statusGame StatusGame.over\n6.3 dump waiting\n" +
                    "6.4 set hero.statusHero " + c.heroStatus + "\n6.6 dump over\n";
    auto r = RunHeadless("flat", s, 6.7);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_FALSE(r.Get("far", "chaser", "visible").get<bool>());
    auto w = r.At("waiting");
    EXPECT_NEAR(Chaser(w, "z"), -3.5, 1e-4) << "placed near at once";
    EXPECT_TRUE(w["chaser"]["visible"].get<bool>());
    EXPECT_FALSE(w["chaser"]["overGame"].get<bool>()) << "a running hero is no end yet";
    auto o = r.At("over");
    EXPECT_EQ(o["chaser"]["clip"], c.clip) << c.heroStatus;
    EXPECT_TRUE(o["chaser"]["overGame"].get<bool>());
  }
}

TEST(Chaser, TwoStumblesBringItNearThenCatchTheHero) {
  // The hero's own stumble rule: far -> near (the depth change), and a second stumble while
  // near is a catch: the chaser is placed near, attacks once the run is over and steps up.
  auto r = RunHeadless("flat",
                       std::string(kNoGuide) +
                           "6.0 dump far\n6.0 call hero.ColliderObjectSlowSpeed\n"
                           "6.05 dump stumble\n7.5 dump near\n"
                           "7.5 call hero.ColliderObjectSlowSpeed\n7.8 dump caught\n",
                       7.9);
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_FALSE(r.Get("far", "chaser", "visible").get<bool>());
  auto s = r.At("stumble");
  EXPECT_EQ(s["Modules"]["distanceEnemy"], 1);
  EXPECT_TRUE(s["chaser"]["visible"].get<bool>());
  EXPECT_TRUE(s["chaser"]["mesMoveNearFar"].get<bool>());
  EXPECT_NEAR(Chaser(r.At("near"), "z"), -3.5, 1e-4);
  auto c = r.At("caught");
  EXPECT_EQ(c["Modules"]["distanceEnemy"], 0);
  EXPECT_EQ(c["Modules"]["statusGame"], 5);
  EXPECT_EQ(c["hero"]["statusHero"], 9);
  // Placed near at the catch, it then steps up to the hero's back while it attacks.
  EXPECT_NEAR(Chaser(c, "z"), Chaser(c, "pointZCatch"), 1e-4);
  EXPECT_GT(Chaser(c, "z"), Chaser(c, "pointZNear"));
  EXPECT_EQ(c["chaser"]["clip"], "police_attack");
}

TEST(Chaser, StaysHiddenOnTheBonusRoadAndStillWhilePaused) {
  auto r = RunHeadless("flat",
                       std::string(kNoGuide) +
                           "6.0 set useBonus true\n6.0 set distanceEnemy 1\n"
                           "7.5 dump bonus\n8.0 call pause.ShowMessageBox\n"
                           "8.0 set distanceEnemy 2\n9.0 dump paused\n",
                       9.1);
  ASSERT_EQ(r.exitCode, 0);
  auto b = r.At("bonus");
  EXPECT_NEAR(Chaser(b, "z"), -3.5, 1e-4) << "the depth still changes";
  EXPECT_FALSE(b["chaser"]["visible"].get<bool>());
  auto p = r.At("paused");
  EXPECT_EQ(p["pause"]["timeScale"], 0.0);
  EXPECT_NEAR(Chaser(p, "z"), -3.5, 1e-4) << "no depth change while the clock is stopped";
  EXPECT_EQ(p["chaser"]["oldDistanceEnemy"], 1);
}

}  // namespace
}  // namespace tz
