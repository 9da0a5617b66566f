// How a run on the main scene feels, played through the menu: an outward swipe from an outer
// lane bumps the railing at the platform's edge and pushes the hero back into his lane; a
// second stumble within five seconds is a capture with the chaser at the hero's back; a
// jetpack rise tips the camera up towards the horizon and its follow brings it back.
#include <gtest/gtest.h>

#include "support/HeadlessRun.h"

namespace tz {
namespace {

using nlohmann::json;

constexpr int kPlay = 2, kOver = 5;
constexpr int kRight = 2;   // TypeCollider.right
constexpr int kCaught = 9;  // StatusHero.fallC

std::vector<json> Labelled(const test::RunResult& r, const std::string& label) {
  std::vector<json> out;
  for (const json& d : r.dumps)
    if (d.value("label", "") == label) out.push_back(d);
  return out;
}

std::string Probes(double from, double to, double step) {
  std::string s;
  for (double t = from; t < to; t += step) s += std::to_string(t) + " dump p\n";
  return s;
}

// Into the right lane at 10 s (the chaser has fallen back by then), then outwards twice.
const std::string kStart = "0 set gameGuide \"NO\"\n3.6 tap 240 560\n10 swipe right\n";

TEST(RunFeel, AnOutwardSwipeFromTheRightLaneBumpsTheRailingAndASecondStumbleIsACapture) {
  test::RunPlace place;
  auto r = test::RunHeadless(place, "main",
                             kStart + "10.7 swipe right\n" + Probes(10.7, 11.8, 0.05) +
                                 "12 swipe right\n12.3 dump caught\n13.5 dump held\n",
                             13.6);
  ASSERT_EQ(r.exitCode, 0);
  bool bumped = false;
  double widest = 0.0;
  for (const json& p : Labelled(r, "p")) {
    ASSERT_EQ(p["Modules"]["statusGame"], kPlay) << "a bump is no crash, t=" << p["t"];
    widest = std::max(widest, p["hero"]["x"].get<double>());
    if (p["hero"]["typeCollider"] == kRight && p["hero"]["mesStartBack"].get<bool>()) {
      bumped = true;
      EXPECT_EQ(p["Modules"]["distanceEnemy"], 1) << "the chaser comes closer";
      EXPECT_EQ(p["Modules"]["speedAddMoreUse"], 0.0) << "the track stands for the push-back";
      EXPECT_TRUE(p["chaser"]["visible"].get<bool>());
    }
  }
  EXPECT_TRUE(bumped);
  EXPECT_LT(widest, 9.0) << "stopped at the railing, never in the lane beyond";
  const json last = Labelled(r, "p").back();
  EXPECT_NEAR(last["hero"]["x"].get<double>(), 5.0, 1e-3) << "back in the right lane";
  EXPECT_EQ(last["hero"]["numberLaneOld"], 1);

  json caught = r.At("caught");
  EXPECT_EQ(caught["Modules"]["statusGame"], kOver);
  EXPECT_EQ(caught["hero"]["statusHero"], kCaught);
  EXPECT_EQ(caught["chaser"]["clip"], "police_attack");
  json held = r.At("held");
  EXPECT_TRUE(held["chaser"]["visible"].get<bool>());
  double behind = held["hero"]["z"].get<double>() - held["chaser"]["z"].get<double>();
  EXPECT_GT(behind, 0.5) << "behind the hero";
  EXPECT_LT(behind, 2.0) << "at his back, closer than the run's near depth ("
                         << held["chaser"]["pointZNear"] << ")";
}

TEST(RunFeel, AJetpackRiseTipsTheCameraUpAndTheFollowBringsItBack) {
  test::RunPlace place;
  auto r = test::RunHeadless(place, "main",
                             "0 set gameGuide \"NO\"\n3.6 tap 240 560\n7.9 dump before\n"
                             "8 call hero.RunFunctionItem TypeItems.jetpack 0 false\n" +
                                 Probes(8.05, 9.2, 0.1) + "10.5 dump after\n",
                             10.6);
  ASSERT_EQ(r.exitCode, 0);
  double start = r.Get("before", "camera", "pitch");
  EXPECT_GT(start, 10.0);
  double lowest = start, previous = start;
  for (const json& p : Labelled(r, "p")) {
    double pitch = p["camera"]["pitch"];
    if (p["hero"]["y"].get<double>() < 14.0) {
      EXPECT_LT(pitch, previous) << "tipping up while rising, t=" << p["t"];
      EXPECT_GE(pitch, 0.0) << "never past level";
    }
    previous = pitch;
    lowest = std::min(lowest, pitch);
  }
  EXPECT_LT(lowest, 2.0);
  EXPECT_NEAR(r.Get("after", "camera", "pitch").get<double>(), start, 1.0) << "eased back";
}

}  // namespace
}  // namespace tz
