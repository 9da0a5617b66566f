// The follow camera: the hand-over from the menu swing, the smoothed follow, the follow times
// the hero sets, parking, and the height compensation under roofs.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "game/core/Modules.h"
#include "game/runner/CameraController.h"
#include "support/HeadlessRun.h"

namespace tz {
namespace {

using test::RunHeadless;

double Cam(const nlohmann::json& d, const char* f) { return d["camera"][f].get<double>(); }

TEST(Camera, TakesOverWhenTheMenuSwingArrivesThenFollowsSmoothly) {
  auto r = RunHeadless("flat",
                       "0 set gameGuide \"NO\"\n0.1 dump menu\n0.6 dump following\n"
                       "0.6 swipe left\n0.7 dump lagging\n1.8 dump caught\n",
                       1.9);
  ASSERT_EQ(r.exitCode, 0);
  auto m = r.At("menu");
  EXPECT_FALSE(m["camera"]["mesStartFollow"].get<bool>());
  EXPECT_EQ(m["camera"]["animatorState"], "CameraMenuPlay");
  auto f = r.At("following");
  EXPECT_TRUE(f["camera"]["mesStartFollow"].get<bool>());
  EXPECT_EQ(f["camera"]["objectFollow"], "Hero");
  EXPECT_NEAR(Cam(f, "z"), -9.0, 0.05);
  EXPECT_NEAR(Cam(f, "pitch"), 15.0, 0.05);
  // Behind the hero during the lane change, on it once it has settled.
  auto l = r.At("lagging");
  EXPECT_LT(l["hero"]["x"].get<double>(), Cam(l, "x") - 0.5);
  EXPECT_LT(Cam(l, "x"), 0.0);
  EXPECT_NEAR(Cam(r.At("caught"), "x"), -5.0, 0.05);
}

TEST(Camera, FollowTimesComeFromTheHeroAndParkingHoldsStill) {
  auto r = RunHeadless("flat",
                       "0 set gameGuide \"NO\"\n1.0 swipe up\n1.05 dump jump\n2.0 dump landed\n"
                       "2.5 call camera.SetPointAngle [0,20,-30] [30,0,0] 1.0 0.4\n"
                       "2.6 swipe right\n3.2 dump parked\n4.5 dump free\n",
                       4.6);
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_NEAR(Cam(r.At("jump"), "timeFollow"), 1.0, 1e-6) << "a normal jump's follow time";
  EXPECT_NEAR(Cam(r.At("landed"), "timeFollow"), 0.25, 1e-6) << "reset on landing";
  auto p = r.At("parked");
  EXPECT_NEAR(p["hero"]["x"].get<double>(), 5.0, 1e-3);
  EXPECT_NEAR(Cam(p, "x"), 0.0, 1e-4);
  EXPECT_NEAR(Cam(p, "y"), 20.0, 1e-4);
  EXPECT_NEAR(Cam(p, "z"), -30.0, 1e-4);
  EXPECT_FALSE(p["camera"]["allowFollow"].get<bool>());
  auto f = r.At("free");
  EXPECT_TRUE(f["camera"]["allowFollow"].get<bool>());
  EXPECT_NEAR(Cam(f, "x"), 5.0, 0.2);
}

TEST(Camera, LowersItsHeightNearTheGroundOnlyWhereTheHeadStartIsBarred) {
  // The guide keeps the roof check from lifting the bar, so the test sets it.
  auto r =
      RunHeadless("flat", "0.8 dump open\n1.0 set allowUseHoverbike false\n2.5 dump roof\n", 2.6);
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_NEAR(Cam(r.At("open"), "offsetY"), 6.0, 1e-4);
  auto roof = r.At("roof");
  EXPECT_NEAR(Cam(roof, "offsetY"), 6.0 - 0.4, 0.01) << "(0 - (-1)) / 2.5 off the offset";
  EXPECT_NEAR(Cam(roof, "y"), 5.6, 0.02);
}

// The compensation formula over heights, on a camera following a plain object.
TEST(Camera, CompensationByHeight) {
  game::RegisterGameTypes();
  Modules::ResetStatics();
  auto world = std::make_unique<World>(1);
  Modules::world = world.get();
  GameObject* hero = world->CreateObject("Hero");
  Modules::mainCharacter = hero;
  Modules::allowUseHoverbike = false;
  GameObject* camObj = world->CreateObject("MainCamera");
  auto* cam = camObj->AddComponent<CameraController>();
  cam->CheckDoneAnimation();  // no menu animation: follows at once
  struct Case {
    float y, offsetY;
  } cases[] = {{0.0f, 5.6f},
               {10.0f, 1.6f},
               {13.9f, 0.04f},
               {14.0f, 6.0f},
               {20.0f, 6.0f},
               {-5.0f, 6.0f},
               {-10.0f, 6.0f - 10.7f / 2.5f}};
  for (const Case& c : cases) {
    hero->transform().setPosition({0.0f, c.y, 0.0f});
    world->Step(1.0f / 60.0f);
    EXPECT_NEAR(cam->lastOffset().y, c.offsetY, 1e-3) << "y " << c.y;
  }
  // In a flight the full offset applies.
  Modules::useRocket = true;
  hero->transform().setPosition({0.0f, 0.0f, 0.0f});
  world->Step(1.0f / 60.0f);
  EXPECT_NEAR(cam->lastOffset().y, 6.0f, 1e-4);
  Modules::world = nullptr;
  world.reset();
  Modules::ResetStatics();
}

TEST(Camera, SmoothDampSettlesWithoutOvershoot) {
  float v = 0.0f, x = 0.0f;
  float prev = x;
  for (int i = 0; i < 120; ++i) {
    x = SmoothDamp(x, 10.0f, v, 0.25f, 1.0f / 60.0f);
    EXPECT_GE(x, prev);
    EXPECT_LE(x, 10.0f);
    prev = x;
  }
  EXPECT_NEAR(x, 10.0f, 0.01f);
  float va = 0.0f;
  // The short way from 350 to 10 degrees is up through 360.
  float a = SmoothDampAngle(350.0f, 10.0f, va, 0.25f, 1.0f / 60.0f);
  EXPECT_GT(a, 350.0f);
}

}  // namespace
}  // namespace tz
