// The hero on the flat and roof scenes, driven by input scripts the way a player drives it.
#include <gtest/gtest.h>

#include "engine/core/SceneLoader.h"
#include "engine/physics/Physics.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "support/FlatScene.h"
#include "support/HeadlessRun.h"

namespace tz {
namespace {

using test::RunHeadless;

// The guide is off unless a test is about it.
const char* kNoGuide = "0 set gameGuide \"NO\"\n";

double HeroF(const nlohmann::json& d, const char* f) { return d["hero"][f].get<double>(); }
int HeroI(const nlohmann::json& d, const char* f) { return d["hero"][f].get<int>(); }

TEST(HeroLanes, ASwipeMovesOneLaneInAboutAFifthOfASecond) {
  // The left swipe takes x from 0 to -5. The two right swipes at 1.0 then have two lanes to cover,
  // -5 to 0 to 5, and at about 0.2 s a lane both are over before the dump at 1.5.
  auto r = RunHeadless("flat",
                       std::string(kNoGuide) +
                           "0.5 dump before\n0.5 swipe left\n0.6 dump mid\n"
                           "0.75 dump after\n1.0 swipe right\n1.0 swipe right\n"
                           "1.5 dump right\n",
                       1.6);
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_NEAR(HeroF(r.At("before"), "x"), 0.0, 1e-4);
  double mid = HeroF(r.At("mid"), "x");
  EXPECT_LT(mid, -0.5);
  EXPECT_GT(mid, -5.0);
  EXPECT_FALSE(r.Get("mid", "hero", "doneMoveLeftRight").get<bool>());
  EXPECT_NEAR(HeroF(r.At("after"), "x"), -5.0, 1e-4);
  EXPECT_EQ(HeroI(r.At("after"), "numberLaneOld"), -1);
  // The second right swipe came while the first move ran: queued, then run on completion.
  EXPECT_EQ(HeroI(r.At("right"), "numberLaneOld"), 1);
  EXPECT_NEAR(HeroF(r.At("right"), "x"), 5.0, 1e-4);
}

TEST(HeroLanes, AnOutwardCommandQueuedInTheOuterLaneStaysQueued) {
  // The swipe at 0.55 arrives during the first move and waits in addMoreMove. It is still there at
  // 1.0, long after that move ended, since running it would lead out of lane -1. The swipe at 1.2
  // finds no move under way and is carried out.
  auto r = RunHeadless("flat",
                       std::string(kNoGuide) +
                           "0.5 swipe left\n0.55 swipe left\n1.0 dump queued\n"
                           "1.2 swipe left\n1.6 dump outside\n",
                       1.7);
  auto q = r.At("queued");
  EXPECT_EQ(HeroI(q, "numberLaneOld"), -1);
  EXPECT_EQ(HeroI(q, "addMoreMove"), 1);
  // From the left lane a single left swipe heads for x = -2 x lane spacing.
  auto o = r.At("outside");
  EXPECT_EQ(HeroI(o, "numberLaneOld"), -2);
  EXPECT_NEAR(HeroF(o, "x"), -10.0, 1e-4);
  EXPECT_EQ(o["Modules"]["statusGame"], 2) << "x = -10 is still inside the playing area";
}

TEST(HeroLanes, LeavingThePlayingAreaEndsTheRun) {
  // The swipes are 0.3 s apart, longer than a move takes, so none has to wait: x goes to 5, to 10
  // and then beyond. The edge dump is listed after the third swipe, but its time of 1.05 comes
  // before it.
  auto r = RunHeadless("flat",
                       std::string(kNoGuide) +
                           "0.5 swipe right\n0.8 swipe right\n1.1 swipe right\n"
                           "1.05 dump edge\n1.6 dump gone\n",
                       1.7);
  EXPECT_EQ(r.Get("edge", "Modules", "statusGame"), 2);
  EXPECT_EQ(r.Get("gone", "Modules", "statusGame"), 5);
  EXPECT_GT(HeroF(r.At("gone"), "x"), 10.0);
}

TEST(HeroJump, ANormalJumpRisesHangsFallsAndLandsInAboutSevenTenths) {
  std::string s = kNoGuide;
  s += "0.5 swipe up\n";
  for (int i = 0; i <= 60; ++i)
    s += std::to_string(0.5 + i * 0.02) + " dump j" + std::to_string(i) + "\n";
  auto r = RunHeadless("flat", s, 2.0);
  ASSERT_EQ(r.exitCode, 0);
  double peak = 0;
  int landed = -1;
  for (int i = 1; i <= 60; ++i) {
    auto d = r.At("j" + std::to_string(i));
    peak = std::max(peak, HeroF(d, "y"));
    // Keeps the first snapshot with statusHero back at 1 and the jump done. The first five are
    // passed over, so the state around the swipe itself cannot count as a landing.
    if (landed < 0 && i > 5 && HeroI(d, "statusHero") == 1 && d["hero"]["doneJumpHero"] == true)
      landed = i;
  }
  EXPECT_NEAR(peak, 4.0, 0.1);
  ASSERT_GT(landed, 0) << "the hero never landed";
  // Snapshots are 0.02 s apart, so a landing at number 35 means 0.70 s in the air. The bounds
  // admit numbers 28 (0.56 s) to 42 (0.84 s).
  double air = landed * 0.02;
  EXPECT_GT(air, 0.55);
  EXPECT_LT(air, 0.85);
  auto end = r.At("j60");
  EXPECT_NEAR(HeroF(end, "y"), 0.0, 0.1);
  EXPECT_EQ(end["hero"]["mesAniRunNow"], 2) << "back on the run clip";
}

TEST(HeroJump, TheRiseIsIndependentOfALaneChange) {
  // A jump swiped during a lateral move starts at once; the move finishes in the air.
  auto r = RunHeadless("flat",
                       std::string(kNoGuide) +
                           "0.5 swipe left\n0.55 swipe up\n0.58 dump both\n"
                           "0.8 dump jumping\n",
                       0.9);
  // At 0.58 both movements are under way, so neither command waited for the other. By 0.8 the
  // lateral move has had its 0.2 s and x is exact, while the hero is still off the ground.
  auto b = r.At("both");
  EXPECT_EQ(HeroI(b, "statusHero"), 2);
  EXPECT_TRUE(b["hero"]["mesStartJump"].get<bool>());
  EXPECT_TRUE(b["hero"]["mesStartMove"].get<bool>());
  auto j = r.At("jumping");
  EXPECT_GT(HeroF(j, "y"), 0.5);
  EXPECT_NEAR(HeroF(j, "x"), -5.0, 1e-4);
}

TEST(HeroJump, ASecondJumpDuringTheFirstIsQueuedAndRunsOnLanding) {
  // The second swipe comes 0.2 s into a jump of about 0.7 s. Two jumps in a row from 0.5 end near
  // 1.9, so the dump at 2.0 sees the queue after both.
  auto r = RunHeadless(
      "flat",
      std::string(kNoGuide) + "0.5 swipe up\n0.7 swipe up\n0.72 dump queued\n2.0 dump after\n",
      2.1);
  EXPECT_EQ(HeroI(r.At("queued"), "addMoreMove"), 3);
  EXPECT_EQ(HeroI(r.At("after"), "addMoreMove"), 0);
}

TEST(HeroJump, RollCancelsTheRiseAndPullsDown) {
  auto r = RunHeadless(
      "flat",
      std::string(kNoGuide) + "0.5 swipe up\n0.6 swipe down\n0.62 dump roll\n1.0 dump low\n", 1.1);
  // Only 0.02 s after the roll the jump already counts as done, with the hero still on its way
  // down. doneJumpHero alone therefore does not mean that the hero stands on the ground.
  auto d = r.At("roll");
  EXPECT_TRUE(d["hero"]["isDown"].get<bool>());
  EXPECT_TRUE(d["hero"]["doneJumpHero"].get<bool>());
  EXPECT_FALSE(d["hero"]["mesStartJump"].get<bool>());
  EXPECT_EQ(d["hero"]["mesAniRunNow"], 43);  // downNormal
  EXPECT_NEAR(HeroF(r.At("low"), "y"), 0.0, 0.1);
}

TEST(HeroJump, AJumpWhileRollingEndsTheRollFirst) {
  auto r = RunHeadless(
      "flat",
      std::string(kNoGuide) + "0.5 swipe down\n0.6 dump rolling\n0.7 swipe up\n0.72 dump up\n",
      0.8);
  EXPECT_TRUE(r.Get("rolling", "hero", "isDown").get<bool>());
  auto u = r.At("up");
  EXPECT_FALSE(u["hero"]["isDown"].get<bool>());
  EXPECT_EQ(HeroI(u, "statusHero"), 2);
}

TEST(HeroJump, SuperSneakersJumpHigherUnlessARoofIsTooLow) {
  // usePower is set before the swipe and the dump follows the swipe by 0.02 s, so the height limit
  // has to be settled as the jump starts, not on the way up.
  std::string s = std::string(kNoGuide) + "0.2 set usePower true\n0.5 swipe up\n0.52 dump jump\n";
  auto open = RunHeadless("flat", s, 0.6);
  auto roof = RunHeadless("roof", s, 0.6);
  double y0 = 0.0;
  EXPECT_NEAR(HeroF(open.At("jump"), "maxHeightJump"), y0 + 7.0, 0.1);
  EXPECT_NEAR(HeroF(roof.At("jump"), "maxHeightJump"), y0 + 4.0, 0.1);
  EXPECT_EQ(open.Get("jump", "hero", "mesAniRunNow"), 13);  // jumpPower
}

TEST(HeroTimers, TheChaserFallsBackAndTheRoofForbidsTheHeadStart) {
  std::string s = std::string(kNoGuide) + "1.0 dump early\n5.5 dump late\n";
  auto flat = RunHeadless("flat", s, 5.6);
  auto roof = RunHeadless("roof", s, 5.6);
  EXPECT_EQ(flat.Get("early", "Modules", "distanceEnemy"), 1);
  EXPECT_EQ(flat.Get("late", "Modules", "distanceEnemy"), 2);
  EXPECT_EQ(flat.Get("late", "Modules", "allowUseHoverbike"), true);
  EXPECT_EQ(roof.Get("early", "Modules", "allowUseHoverbike"), false);
}

TEST(HeroGuide, OnlyTheExpectedSwipeAdvancesTheGuide) {
  // Without kNoGuide the guide runs, and at step 0 it waits for a left swipe. The lanes go to 1,
  // back to 0, then towards -1. The last dump falls inside that third move, so the check reads
  // numberLaneNew, the lane being headed for.
  auto r = RunHeadless("flat",
                       "0.5 swipe right\n0.8 dump wrong\n1.0 swipe left\n1.3 dump left\n"
                       "1.4 swipe left\n1.5 dump refused\n",
                       1.6);
  EXPECT_EQ(r.Get("wrong", "Modules", "stepGuide"), 0);
  EXPECT_EQ(HeroI(r.At("wrong"), "numberLaneOld"), 1);  // the move still happened
  EXPECT_EQ(r.Get("left", "Modules", "stepGuide"), 1);
  // Guide pending: no outward move from an outer lane... the hero is in the middle after the
  // left swipe from lane 1, so a second left goes to lane -1 (not outward).
  EXPECT_EQ(HeroI(r.At("refused"), "numberLaneNew"), -1);
}

TEST(HeroScript, SameSeedAndScriptGiveIdenticalDumps) {
  std::string s = std::string(kNoGuide) +
                  "0.3 swipe left\n0.6 swipe up\n0.7 swipe right\n1.2 swipe down\n1.5 dump a\n";
  auto a = RunHeadless("flat", s, 3.0, 7);
  auto b = RunHeadless("flat", s, 3.0, 7);
  // Two empty outputs would be equal as well, so the comparison needs at least some output to mean
  // anything.
  ASSERT_FALSE(a.raw.empty());
  EXPECT_EQ(a.raw, b.raw);
}

TEST(HeroScript, BadScriptsAreRefusedWithExitCodeTwo) {
  for (const char* s : {"0 jump\n", "0.1 set noSuchField 3\n", "0.1 call hero.NoSuchOp\n",
                        "x swipe left\n", "0 swipe sideways\n", "0 set hero.noSuch 1\n"}) {
    auto r = RunHeadless("flat", s, 0.3);
    EXPECT_EQ(r.exitCode, 2) << s;
  }
  // A well-formed call returns 0, which shows that the refusals above come from the bad words and
  // not from the use of call as such.
  auto ok = RunHeadless("flat", "0.1 call hero.SetLaneFollowItem 4.6\n0.2 dump lane\n", 0.3);
  EXPECT_EQ(ok.exitCode, 0);
  EXPECT_EQ(HeroI(ok.At("lane"), "numberLaneOld"), 1);
}

// Direct checks on a loaded scene.
using HeroScene = test::FlatHeroScene;

TEST_F(HeroScene, GroundProbeFindsTheTerrainAndNothingOverAGap) {
  EXPECT_NEAR(hero->GetGroundNear(), 0.0f, 1e-3);
  EXPECT_TRUE(hero->CheckNearGround(5.5f));
  world.Find("Ground")->SetActive(false);
  // With no ground the probe returns 0 too, the same value as for ground at height 0, so the
  // result alone does not tell the two apart.
  EXPECT_EQ(hero->GetGroundNear(), 0.0f);
  EXPECT_TRUE(hero->CheckNearGround(5.5f));  // no hit counts as near
}

TEST_F(HeroScene, GroundMovingUnderTheHeroDoesNotDragIt) {
  // Track segments are kinematic bodies sliding towards the hero.
  GameObject* ground = world.Find("Ground");
  ground->AddComponent<RigidBody>()->isKinematic = true;
  Modules::statusGame = StatusGame::play;
  // Each step slides the ground 20 x 0.02 = 0.4 units, 48 units over the 120 steps. A hero carried
  // along by the contact would show it in z.
  for (int i = 0; i < 120; ++i) {
    ground->transform().Translate({0, 0, -20.0f * 0.02f});
    world.Step(0.02f);
  }
  EXPECT_NEAR(hero->transform().position().z, 0.0f, 0.01f);
  EXPECT_NEAR(hero->transform().position().y, 0.0f, 0.05f);
}

TEST_F(HeroScene, FallingFarBelowTheTrackEndsTheRun) {
  hero->transform().setPosition({0, -50.1f, 0});
  world.Step(0.02f);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
}

// A command left in the queue would outlive the menu and could run once play begins, so
// addMoreMove must stay at none.
TEST_F(HeroScene, CommandsOutsidePlayAreIgnoredNotQueued) {
  Modules::statusGame = StatusGame::menu;
  hero->MoveLeft(true);
  hero->MoveUp(true);
  EXPECT_EQ(hero->addMoreMove, HeroCommand::none);
  EXPECT_TRUE(hero->doneMoveLeftRight);
}

TEST_F(HeroScene, LaneOfAPickup) {
  // The first pair is spelled out because it gives the list its element type. The value 9.0 ends
  // in lane 1, so a far pickup does not send the hero to a lane further out.
  for (auto [x, lane] : {std::pair{-2.4f, -1}, {-1.4f, 0}, {1.6f, 1}, {9.0f, 1}, {0.0f, 0}}) {
    hero->SetLaneFollowItem(x);
    EXPECT_EQ(hero->numberLaneOld, lane) << x;
    EXPECT_NEAR(hero->transform().position().x, lane * hero->moveLeftRight, 1e-5) << x;
  }
}

TEST_F(HeroScene, ClipSpeedsFollowTheClipTable) {
  hero->PlayRunClip();
  EXPECT_NEAR(hero->aniHero->State("run")->speed, 1.75f, 1e-5);
  hero->MoveLeft(true);
  EXPECT_NEAR(hero->aniHero->State("left")->speed, 2.25f, 1e-5);
  // Leaves mesAniRunNow at idleMenu, the value that the failed call after it must not disturb, so
  // these two calls must keep their order.
  hero->CallAniNew("idle", TypeAniRun::idleMenu, true, 1, 0, 1);
  EXPECT_NEAR(hero->aniHero->State("idle")->speed, 1.0f, 1e-5);
  hero->CallAniNew("no_such_clip", TypeAniRun::dieFront, false, 1, 0, -1);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::idleMenu);  // an absent clip changes nothing
}

}  // namespace
}  // namespace tz
