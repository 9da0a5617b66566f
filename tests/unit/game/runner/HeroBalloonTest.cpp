// The balloon and the bonus road: the climb and the scene switch at the top, the landing and
// the balloon left behind, what the two pickups end on entry, the drops off the bonus road
// (a fall, a crash, a reward box), the rewards, and whole trips through small fixture tracks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/Physics.h"
#include "game/core/Modules.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/screens/PanelShowUseItem.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"
#include "support/FlatScene.h"
#include "unit/engine/platform/LogCapture.h"

namespace tz {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool RunState(TypeAniRun a) {
  int v = static_cast<int>(a);
  return v >= 2 && v <= 10;
}

class BalloonScene : public ::testing::Test {
 protected:
  void Load(const char* scene) {
    Modules::ResetStatics();
    Modules::world = &world;
    PhysicsWorld::Of(world).setGravity({0, -40, 0});
    SceneLoader loader(TZ_TEST_CONTENT_DIR);
    loader.AddFolder(TZ_TEST_FIXTURE_DIR "/balloon");
    ASSERT_TRUE(loader.LoadScene(world, scene)) << loader.ErrorText();
    hero = world.Find("Hero")->GetComponent<HeroController>();
    GameObject* cam = world.Find("MainCamera");
    terrain = cam ? cam->GetComponent<TerrainController>() : nullptr;
    Modules::gameGuide = "NO";
    ASSERT_TRUE(Until([] { return Modules::statusGame == StatusGame::play; }, 2.0f));
    Steps(0.2f);
  }
  void TearDown() override { Modules::world = nullptr; }

  void Steps(float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) world.Step(kFrame);
  }
  // Steps frames until `done` holds (true) or the time runs out (false).
  bool Until(const std::function<bool()>& done, float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) {
      if (done()) return true;
      world.Step(kFrame);
    }
    return done();
  }
  float Y() const { return hero->transform().position().y; }
  std::vector<std::string> Laid() const {
    std::vector<std::string> codes;
    for (GameObject* g : terrain->listShowTerrain)
      if (auto* info = g->GetComponent<TerrainInformation>()) codes.push_back(info->codeTerrain);
    return codes;
  }
  // Item timer panels of that kind in the head-up display.
  int Panels(TypeItems kind) const {
    int n = 0;
    if (GameObject* box = Modules::containMesItems)
      for (GameObject* p : box->children())
        if (auto* panel = p->GetComponent<PanelShowUseItem>(); panel && panel->codeItemNow == kind)
          ++n;
    return n;
  }
  GameObject* Backdrop() const { return Modules::panelBGEffectBonus; }
  bool BackdropIn(const char* state) const {
    return Backdrop() && Backdrop()->GetComponent<Animator>()->IsInState(state);
  }

  World world;
  HeroController* hero = nullptr;
  TerrainController* terrain = nullptr;
};

// ---- balloon --------------------------------------------------------------------------

TEST_F(BalloonScene, ABalloonClimbsTwoUnitsASecondAndSwitchesTheSceneInTheFrameItIsAtTheTop) {
  Load("balloon_track");
  ASSERT_NE(terrain, nullptr);
  // The balloon lies in the middle lane of the third segment and comes to the hero.
  ASSERT_TRUE(Until([] { return Modules::statusGame == StatusGame::flyScene; }, 4.0f));
  ASSERT_NE(hero->myHotAirBalloon, nullptr) << "the hero carries a copy of the pickup";
  EXPECT_EQ(hero->myHotAirBalloon->parent(), hero->gameObject());
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
  EXPECT_EQ(Modules::distanceEnemy, 2);
  // The climb starts when the climb-start clip has finished.
  ASSERT_TRUE(Until([&] { return hero->mesFlyBalloon; }, 3.0f));
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonDriver);
  EXPECT_FLOAT_EQ(hero->speedFlying, 2.0f);
  EXPECT_TRUE(hero->body()->isKinematic);
  Steps(0.1f);
  float y0 = Y();
  Steps(1.0f);
  EXPECT_NEAR(Y() - y0, 2.0f, 0.05f) << "2 units per second with the defaults";
  EXPECT_EQ(terrain->indexScenesNow, 0) << "no switch below the top";
  // Frame by frame up to the top: the frame that reaches it switches the scene and drops.
  int frames = 0;
  while (Y() < hero->balloonHeight && frames < 4000) {
    ASSERT_TRUE(hero->mesFlyBalloon);
    ASSERT_EQ(terrain->indexScenesNow, 0);
    world.Step(kFrame);
    ++frames;
  }
  ASSERT_LT(frames, 4000);
  EXPECT_FLOAT_EQ(Y(), hero->balloonHeight);
  EXPECT_EQ(terrain->indexScenesNow, 1);
  EXPECT_EQ(Laid(), (std::vector<std::string>{"H", "H", "H", "H"}));
  EXPECT_FALSE(hero->mesFlyBalloon);
  EXPECT_FALSE(hero->isFlying);
  EXPECT_TRUE(hero->checkFalling);
  EXPECT_FALSE(hero->body()->isKinematic);
  // The landing on the new scene: the balloon stays behind on the ground it touched.
  ASSERT_TRUE(Until([&] { return hero->mesAniRunNow == TypeAniRun::balloonDown; }, 3.0f));
  EXPECT_NEAR(Y(), 0.0f, 0.3f);
  ASSERT_NE(hero->myHotAirBalloon, nullptr);
  EXPECT_NE(hero->myHotAirBalloon->parent(), hero->gameObject());
  EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
  // Back to running when the landing clip has finished.
  ASSERT_TRUE(Until([] { return Modules::statusGame == StatusGame::play; }, 3.0f));
  EXPECT_TRUE(RunState(hero->mesAniRunNow) || hero->mesAniRunNow == TypeAniRun::none);
  // The balloon is destroyed 3 s after the landing.
  Steps(2.0f);
  EXPECT_EQ(hero->myHotAirBalloon, nullptr);
}

TEST_F(BalloonScene, ABalloonDuringAJetpackFlightEndsItWithoutItsFallClipAndClosesItsPanel) {
  Load("balloon_track");
  hero->RunFunctionItem(TypeItems::jetpack, 0.0f, false);
  Steps(1.0f);
  ASSERT_TRUE(Modules::useRocket);
  ASSERT_EQ(hero->typeAniRun, TypeAniRun::runRocket);
  hero->RunFunctionItem(TypeItems::balloon, 0.0f, false);
  EXPECT_FALSE(Modules::useRocket);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp) << "no jetpack fall clip";
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f) << "the flight speed effect ends";
  EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
  // The hero stays where the jetpack left it until the balloon climbs, then climbs on.
  ASSERT_TRUE(Until([&] { return hero->mesFlyBalloon; }, 3.0f));
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonDriver);
  EXPECT_FALSE(hero->mesStartJump);
}

// The magnet's or the hoverboard's panel ends it (the remover with its clip) during the
// balloon's climb start, climb, drop or landing: the trip goes on to the run, which then plays
// the run type without the ended power-up.
enum class TripStage { climbStart, climb, drop, landing };
struct TripEnd {
  const char* what;
  TripStage stage;
  bool hoverboard;
};
void PrintTo(const TripEnd& c, std::ostream* os) { *os << c.what; }
class BalloonPowerUpEnd : public BalloonScene, public ::testing::WithParamInterface<TripEnd> {};

TEST_P(BalloonPowerUpEnd, LeavesTheTripsClipsAlone) {
  const TripEnd& c = GetParam();
  Load("balloon_track");
  hero->balloonHeight = 6.0f;
  if (c.hoverboard) {
    Modules::totalSkis = 1;
    hero->UseSkis();
  } else {
    hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
  }
  Steps(1.0f);
  hero->RunFunctionItem(TypeItems::balloon, 0.0f, false);
  ASSERT_EQ(Modules::statusGame, StatusGame::flyScene);
  switch (c.stage) {
    case TripStage::climbStart:
      break;
    case TripStage::climb:
      ASSERT_TRUE(Until([&] { return hero->mesFlyBalloon; }, 3.0f));
      break;
    case TripStage::drop:
      ASSERT_TRUE(Until([&] { return hero->checkFalling; }, 8.0f));
      break;
    case TripStage::landing:
      ASSERT_TRUE(Until([&] { return hero->mesAniRunNow == TypeAniRun::balloonDown; }, 8.0f));
      break;
  }
  TypeAniRun before = hero->mesAniRunNow;
  if (c.hoverboard)
    hero->RemoveSkisItem(true);
  else
    hero->RemoveMagnetItem(true);
  EXPECT_EQ(hero->mesAniRunNow, before) << "the trip's clip keeps playing";
  ASSERT_TRUE(Until([] { return Modules::statusGame == StatusGame::play; }, 10.0f))
      << "stuck with clip " << static_cast<int>(hero->mesAniRunNow);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
  EXPECT_NEAR(Y(), 0.0f, 0.3f);
  Steps(1.0f);
  EXPECT_TRUE(RunState(hero->mesAniRunNow) || hero->mesAniRunNow == TypeAniRun::none);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, BalloonPowerUpEnd,
    ::testing::Values(TripEnd{"MagnetClimbStart", TripStage::climbStart, false},
                      TripEnd{"MagnetClimb", TripStage::climb, false},
                      TripEnd{"MagnetDrop", TripStage::drop, false},
                      TripEnd{"MagnetLanding", TripStage::landing, false},
                      TripEnd{"HoverboardClimbStart", TripStage::climbStart, true},
                      TripEnd{"HoverboardLanding", TripStage::landing, true}),
    [](const ::testing::TestParamInfo<TripEnd>& info) { return std::string(info.param.what); });

TEST_F(BalloonScene, FlightsAndTripsStartOnlyFromTheRun) {
  // A jetpack, trampoline or head start given during the balloon trip would hold the hero in
  // a flight the trip never ends; they are refused, and the trip ends as usual.
  Load("balloon_track");
  hero->balloonHeight = 6.0f;
  hero->RunFunctionItem(TypeItems::balloon, 0.0f, false);
  for (TypeItems kind : {TypeItems::jetpack, TypeItems::trampoline, TypeItems::hoverbike,
                         TypeItems::roadBonus, TypeItems::balloon}) {
    hero->RunFunctionItem(kind, 0.0f, false);
    Steps(0.5f);
  }
  EXPECT_FALSE(Modules::useRocket || Modules::useJumper || Modules::useCable || Modules::useBonus);
  ASSERT_TRUE(Until([] { return Modules::statusGame == StatusGame::play; }, 10.0f));
  EXPECT_NEAR(Y(), 0.0f, 0.3f);
}

TEST_F(BalloonScene, ASideTouchDuringTheFlightLeavesNoPushBackBehind) {
  Load("balloon_track");
  hero->balloonHeight = 6.0f;
  hero->RunFunctionItem(TypeItems::balloon, 0.0f, false);
  ASSERT_TRUE(Until([&] { return hero->mesFlyBalloon; }, 3.0f));
  // A touch on the side while climbing, and another while dropping.
  hero->BackHero(1.0f);
  Steps(0.2f);
  EXPECT_TRUE(hero->doneBackHero);
  EXPECT_TRUE(hero->body()->isKinematic) << "the climb goes on";
  ASSERT_TRUE(Until([&] { return hero->checkFalling; }, 5.0f));
  hero->BackHero(1.0f);
  // The drop still lands, and the run goes on with working commands.
  ASSERT_TRUE(Until([] { return Modules::statusGame == StatusGame::play; }, 5.0f));
  EXPECT_NEAR(Y(), 0.0f, 0.3f);
  hero->MoveRight(false);
  EXPECT_EQ(hero->numberLaneNew, 1) << "a lateral move starts";
}

TEST_F(BalloonScene, ARunStartedDuringAFlightOrTheBonusTransitionStartsClean) {
  Load("bonus_track");
  // Left during the climb (the pause dialog's home button resets the run).
  hero->RunFunctionItem(TypeItems::balloon, 0.0f, false);
  ASSERT_TRUE(Until([&] { return hero->mesFlyBalloon; }, 3.0f));
  Modules::ResetGame();
  Modules::statusGame = StatusGame::play;
  hero->ReStart();
  EXPECT_FALSE(hero->mesFlyBalloon);
  EXPECT_EQ(hero->myHotAirBalloon, nullptr) << "the carried balloon goes";
  Steps(1.0f);
  EXPECT_LT(Y(), 1.0f) << "no climb in the new run";
  // Left while hanging hidden at the apex of the bonus rise.
  ASSERT_TRUE(Until([&] { return hero->hideMeshBonus; }, 10.0f));
  Modules::ResetGame();
  Modules::statusGame = StatusGame::play;
  hero->ReStart();
  EXPECT_FALSE(hero->hideMeshBonus);
  EXPECT_TRUE(Modules::GetChildGameObject(hero->gameObject(), "Model")->activeSelf());
  EXPECT_FALSE(Modules::GetChildGameObject(hero->gameObject(), "OffHelper")->activeSelf());
}

TEST_F(BalloonScene, TheJetpackPanelClosesWhenABalloonIsTaken) {
  // The flat scene has the head-up display with the item timer panels.
  hero = test::LoadFlatScene(world);
  ASSERT_NE(hero, nullptr);
  Steps(0.3f);
  hero->RunFunctionItem(TypeItems::jetpack, 0.0f, false);
  Steps(0.5f);
  ASSERT_EQ(Panels(TypeItems::jetpack), 1);
  hero->RunFunctionItem(TypeItems::balloon, 0.0f, false);
  Steps(0.5f);
  EXPECT_EQ(Panels(TypeItems::jetpack), 0);
  EXPECT_FALSE(Modules::useRocket);
  EXPECT_NE(hero->mesAniRunNow, TypeAniRun::fallRocket);
}

// ---- bonus road on the flat scene --------------------------------------------------------

class BonusRoadFlat : public BalloonScene {
 protected:
  void SetUp() override {
    hero = test::LoadFlatScene(world);
    ASSERT_NE(hero, nullptr);
    Steps(0.3f);
  }
  // On the bonus road, running, held at height y (a kinematic body stays where it is put).
  void OnBonusRoadAt(float y) {
    Modules::useBonus = true;
    Modules::statusGame = StatusGame::play;
    hero->body()->setKinematic(true);
    hero->transform().setPosition({0.0f, y, 0.0f});
  }
};

TEST_F(BonusRoadFlat, EnteringEndsMagnetSneakersMultiplierAndHoverboardAtOnce) {
  ASSERT_NE(Backdrop(), nullptr) << "the flat scene has the bonus backdrop";
  EXPECT_FALSE(Backdrop()->activeSelf());
  Modules::xPointPlayer = 3;
  Modules::totalSkis = 1;
  hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
  hero->RunFunctionItem(TypeItems::sneaker, 0.0f, false);
  hero->RunFunctionItem(TypeItems::xpoint, 0.0f, false);
  hero->UseSkis();
  Steps(0.5f);
  ASSERT_TRUE(Modules::useMagnet && Modules::usePower && Modules::useXPoint && Modules::useSkis);
  ASSERT_EQ(Modules::xPointPlayer, 6);
  hero->RunFunctionItem(TypeItems::roadBonus, 0.0f, false);
  EXPECT_FALSE(Modules::useMagnet);
  EXPECT_FALSE(Modules::usePower);
  EXPECT_FALSE(Modules::useXPoint);
  EXPECT_FALSE(Modules::useSkis);
  EXPECT_EQ(Modules::xPointPlayer, 3) << "the multiplier as it was before the doubling";
  for (const char* model : {"ShoeLeft", "ShoeRight", "Skis"})
    EXPECT_EQ(Modules::GetChildGameObject(hero->gameObject(), model), nullptr) << model;
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runBonus);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
  EXPECT_TRUE(Modules::useBonus);
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  EXPECT_FALSE(Modules::allowUseHoverbike);
  EXPECT_TRUE(Backdrop()->activeSelf()) << "the rise opens the backdrop";
  // The panels close afterwards without ending anything twice or playing a removal clip.
  Steps(0.6f);
  EXPECT_EQ(Modules::xPointPlayer, 3);
  EXPECT_EQ(Panels(TypeItems::magnet) + Panels(TypeItems::xpoint) + Panels(TypeItems::sneaker) +
                Panels(TypeItems::hoverboard),
            0);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runBonus);
}

TEST_F(BonusRoadFlat, FallingBelowMinusFiveDropsTheHeroOnce) {
  struct Case {
    float y;
    bool drops;
  };
  for (Case c : {Case{-4.9f, false}, Case{-5.1f, true}}) {
    OnBonusRoadAt(c.y);
    world.Step(kFrame);
    EXPECT_EQ(Modules::statusGame == StatusGame::bonusEffect, c.drops) << c.y;
    EXPECT_EQ(hero->overBonusRoad, c.drops) << c.y;
  }
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::fallNormal);
  EXPECT_TRUE(Backdrop()->activeSelf());
  // A second drop request (a crash, a box) while this one is under way changes nothing.
  hero->SetDownBonusRoad(2);
  hero->ColliderWithBarrier(TypeFalling::front);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::fallNormal);
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  EXPECT_FALSE(hero->saveMeOffered);
}

TEST_F(BonusRoadFlat, TheReturnWaitsForTheBackdropToCoverTheScreen) {
  OnBonusRoadAt(0.0f);
  hero->ColliderWithBarrier(TypeFalling::front);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieBack) << "a crash on the bonus road is a drop";
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  // The backdrop opens for 0.3 s: the polls before that find it uncovered.
  Steps(0.25f);
  EXPECT_TRUE(Modules::useBonus);
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  ASSERT_TRUE(Until([] { return !Modules::useBonus; }, 1.0f));
  EXPECT_TRUE(BackdropIn("BGEffectBonusRoadShow") || BackdropIn("BGEffectBonusRoadClose"));
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_FALSE(hero->overBonusRoad);
  EXPECT_TRUE(Modules::runAffterDownBonus);
  EXPECT_TRUE(Modules::allowUseHoverbike);
  EXPECT_TRUE(hero->checkFalling);
  EXPECT_GT(Y(), 15.0f) << "dropped from the head-start height";
  // The backdrop closes and goes away.
  Steps(0.5f);
  EXPECT_FALSE(Backdrop()->activeSelf());
}

TEST_F(BonusRoadFlat, ABackdropThatNeverCoversKeepsTheHeroWaiting) {
  OnBonusRoadAt(0.0f);
  hero->SetDownBonusRoad(0);
  auto* animator = Backdrop()->GetComponent<Animator>();
  for (int i = 0; i < 120; ++i) {
    animator->Play("BGEffectBonusRoadIdle");
    world.Step(kFrame);
  }
  EXPECT_TRUE(Modules::useBonus);
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  // Once it covers, a poll returns the hero.
  animator->SetTrigger("TriOpen");
  ASSERT_TRUE(Until([] { return !Modules::useBonus; }, 0.6f));
}

TEST_F(BonusRoadFlat, ABackdropThatNeverCoversIsWaitedForAtMostThreeSeconds) {
  // Its animator never reaches the covering state, at the entry's apex nor at the return: the
  // trip goes on as if it had, with a warning that names the backdrop.
  auto* animator = Backdrop()->GetComponent<Animator>();
  auto hold = [&](float seconds, const std::function<bool()>& done) {
    for (float t = 0.0f; t < seconds; t += kFrame) {
      if (done()) return true;
      animator->Play("BGEffectBonusRoadIdle");
      world.Step(kFrame);
    }
    return done();
  };
  test::LogCapture log;
  hero->RunFunctionItem(TypeItems::roadBonus, 0.0f, false);
  ASSERT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  EXPECT_FALSE(hold(2.5f, [&] { return hero->hideMeshBonus; })) << "waits while it may open";
  EXPECT_TRUE(hold(1.5f, [&] { return hero->hideMeshBonus; })) << "then goes on";
  EXPECT_TRUE(log.Contains("backdrop '" + Backdrop()->name() + "' did not reach"));
  OnBonusRoadAt(0.0f);
  hero->SetDownBonusRoad(0);
  EXPECT_TRUE(hold(3.5f, [] { return !Modules::useBonus; })) << "the return too";
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(BonusRoadFlat, ARewardBoxGrantsOneOfFourRewardsCappedAndDropsWithTheIdleClip) {
  // Each box draws one of four rewards; every draw must grant exactly its own.
  struct Reward {
    const char* field;
    int start, after;
  };
  const Reward rewards[] = {{"totalKey", 2, 17},
                            {"totalSkis", 9990, 9999},
                            {"totalHeadStart", 5, 10},
                            {"totalScoreBooster", 0, 7}};
  bool seen[4] = {false, false, false, false};
  for (int draw = 0; draw < 40; ++draw) {
    hero->CancelInvoke();
    Modules::totalKey = 2;
    Modules::totalSkis = 9990;
    Modules::totalHeadStart = 5;
    Modules::totalScoreBooster = 0;
    OnBonusRoadAt(0.0f);
    hero->overBonusRoad = false;
    hero->RunFunctionItem(TypeItems::boxBonus, 0.0f, false);
    int changed = -1;
    for (int k = 0; k < 4; ++k) {
      int now = Modules::DumpScalars()[rewards[k].field].get<int>();
      if (now == rewards[k].start) continue;
      EXPECT_EQ(changed, -1) << "one reward per box";
      EXPECT_EQ(now, rewards[k].after) << rewards[k].field;
      changed = k;
    }
    ASSERT_GE(changed, 0) << "draw " << draw;
    seen[changed] = true;
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::idleMenu);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    EXPECT_TRUE(hero->overBonusRoad);
  }
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(seen[k]) << rewards[k].field << " never drawn";
}

TEST_F(BonusRoadFlat, ARewardBoxOutsideTheBonusRoadDoesNothing) {
  Modules::totalKey = 2;
  Modules::totalSkis = 3;
  Modules::totalHeadStart = 4;
  Modules::totalScoreBooster = 5;
  hero->RunFunctionItem(TypeItems::boxBonus, 0.0f, false);
  Steps(0.3f);
  EXPECT_EQ(Modules::totalKey, 2);
  EXPECT_EQ(Modules::totalSkis, 3);
  EXPECT_EQ(Modules::totalHeadStart, 4);
  EXPECT_EQ(Modules::totalScoreBooster, 5);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_FALSE(hero->overBonusRoad);
  EXPECT_FALSE(Backdrop()->activeSelf());
  EXPECT_NE(hero->mesAniRunNow, TypeAniRun::idleMenu);
}

TEST_F(BonusRoadFlat, AChaserLeftNearOnTheBonusRoadShowsAgainAtTheReturnAndFallsBackLater) {
  auto* enemy = world.Find("Enemy")->GetComponent<EnemyController>();
  OnBonusRoadAt(0.0f);
  Modules::distanceEnemy = 1;
  enemy->HideMesh();
  hero->CancelInvoke();
  hero->SetDownBonusRoad(0);
  ASSERT_TRUE(Until([] { return !Modules::useBonus; }, 1.0f));
  GameObject* body = world.Find("Enemy")->children().front();
  EXPECT_TRUE(body->activeSelf()) << "shown again at the return";
  Steps(static_cast<float>(Modules::timeFarEnemy) + 0.2f);
  EXPECT_EQ(Modules::distanceEnemy, 2);
}

TEST_F(BonusRoadFlat, TheRegistryForgetsADestroyedBackdropAndTheReturnThenGoesOnAtOnce) {
  ASSERT_NE(Backdrop(), nullptr);
  world.Destroy(Backdrop());
  Steps(0.05f);
  EXPECT_EQ(Modules::panelBGEffectBonus, nullptr);
  // Without a backdrop nothing covers the screen, and nothing is waited for.
  OnBonusRoadAt(0.0f);
  hero->SetDownBonusRoad(0);
  Steps(0.15f);
  EXPECT_FALSE(Modules::useBonus);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// ---- a whole trip on the fixture track --------------------------------------------------

TEST_F(BalloonScene, TheFallAfterTheBonusRoadLandsOnTheTrackWhateverThePhaseOfTheSteps) {
  // From 20 units with the push down the hero arrives at about 40 units per second, most of a
  // unit per physics step, on moving segments whose ground is one unit thick: whatever the
  // phase of the physics steps, it lands on it and runs on.
  Load("plain_track");
  for (int phase = 0; phase < 12; ++phase) {
    SCOPED_TRACE("phase " + std::to_string(phase));
    Modules::useBonus = true;
    Modules::statusGame = StatusGame::play;
    hero->CancelInvoke();
    hero->SetDownBonusRoad(0);
    for (int f = 0; f < phase; ++f) world.Step(kFrame * 0.37f);
    ASSERT_TRUE(Until([] { return !Modules::useBonus; }, 1.0f));
    ASSERT_TRUE(Until([&] { return !hero->checkFalling; }, 3.0f));
    Steps(0.3f);
    EXPECT_NEAR(Y(), 0.0f, 0.3f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    if (Y() < -1.0f) break;  // fallen through: the later phases add nothing
  }
}

TEST_F(BalloonScene, AWholeBonusRoadTripFromTheEntryBackToANewNormalScene) {
  Load("bonus_track");
  ASSERT_NE(terrain, nullptr);
  Modules::totalHeadStart = 0;
  Modules::totalKey = 0;
  Modules::totalSkis = 0;
  Modules::totalScoreBooster = 0;
  GameObject* chaserBody = world.Find("Enemy")->children().front();
  std::vector<bool> showing;
  for (GameObject* child : hero->gameObject()->children()) showing.push_back(child->activeSelf());
  GameObject* offHelper = Modules::GetChildGameObject(hero->gameObject(), "OffHelper");
  ASSERT_NE(offHelper, nullptr);
  ASSERT_FALSE(offHelper->activeSelf());
  // The entry in the third segment throws the hero up.
  ASSERT_TRUE(Until([] { return Modules::useBonus; }, 4.0f));
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runBonus);
  // Covered at the apex: the hero and the chaser vanish and the bonus scene is laid behind.
  ASSERT_TRUE(Until([&] { return hero->hideMeshBonus; }, 10.0f));
  EXPECT_EQ(terrain->indexScenesNow, 2);
  EXPECT_EQ(terrain->runFront, -1);
  EXPECT_FLOAT_EQ(Y(), hero->jumpBonusHeight);
  EXPECT_FALSE(chaserBody->activeSelf());
  for (GameObject* child : hero->gameObject()->children()) EXPECT_FALSE(child->activeSelf());
  // The rewind ends: the hero falls onto the bonus road.
  ASSERT_TRUE(Until([] { return Modules::statusGame == StatusGame::play; }, 10.0f));
  EXPECT_TRUE(Modules::useBonus);
  EXPECT_FALSE(hero->hideMeshBonus);
  EXPECT_FALSE(Modules::startBonusRoad);
  for (size_t i = 0; i < showing.size(); ++i)
    EXPECT_EQ(hero->gameObject()->children()[i]->activeSelf(), showing[i])
        << "what showed shows again, what was off stays off: "
        << hero->gameObject()->children()[i]->name();
  EXPECT_EQ(terrain->runFront, 1);
  ASSERT_TRUE(Until([&] { return !hero->checkFalling && Y() < 1.0f; }, 3.0f));
  EXPECT_NEAR(Y(), 0.0f, 0.3f);
  EXPECT_FALSE(chaserBody->activeSelf()) << "the chaser stays hidden on the bonus road";
  // The reward box in the middle lane ends the bonus road.
  ASSERT_TRUE(Until([&] { return hero->overBonusRoad; }, 5.0f));
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::idleMenu);
  EXPECT_EQ((Modules::totalKey == 15) + (Modules::totalSkis == 15) +
                (Modules::totalHeadStart == 10) + (Modules::totalScoreBooster == 7),
            1)
      << "one reward";
  // The return onto the normal scene that ran before.
  ASSERT_TRUE(Until([] { return !Modules::useBonus; }, 2.0f));
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ(terrain->indexScenesNow, 0);
  EXPECT_EQ(Laid().front(), "G");
  EXPECT_GT(Y(), 15.0f);
  ASSERT_TRUE(Until([&] { return !hero->checkFalling; }, 3.0f));
  EXPECT_NEAR(Y(), 0.0f, 0.3f);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  Steps(0.5f);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_FALSE(Backdrop()->activeSelf()) << "the track runs again without the backdrop";
}

}  // namespace
}  // namespace tz
