// The track's segment stream on a fixture of ten 20-unit segments (and three small scenes for
// substitutes and menu places), driven frame by frame in a headless world; and the real test
// track run by the headless client with the hero on it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Preferences.h"
#include "game/GameTypes.h"
#include "game/core/Modules.h"
#include "game/core/RunEndScreens.h"
#include "game/core/SaveLoadData.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"
#include "game/track/TrackPlace.h"
#include "support/HeadlessRun.h"
#include "unit/engine/net/LoopbackServer.h"
#include "unit/game/track/TestPicture.h"

namespace tz {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The fixture scene loaded into its own world, with the pool built.
struct Track {
  std::unique_ptr<World> world;
  CreatePoolTerrains* pool = nullptr;
  TerrainController* terrain = nullptr;

  explicit Track(uint64_t seed = 1, std::string scene = "track_ten",
                 std::string dir = TZ_TEST_FIXTURE_DIR "/track") {
    game::RegisterGameTypes();
    Modules::ResetStatics();
    world = std::make_unique<World>(seed);
    Modules::world = world.get();
    PhysicsWorld::Of(*world).setGravity({0, -40, 0});
    SceneLoader loader(dir);
    EXPECT_TRUE(loader.LoadScene(*world, scene)) << loader.ErrorText();
    Modules::poolTerrains = world->Find("Pool");
    pool =
        Modules::poolTerrains ? Modules::poolTerrains->GetComponent<CreatePoolTerrains>() : nullptr;
    GameObject* cam = world->Find("MainCamera");
    terrain = cam ? cam->GetComponent<TerrainController>() : nullptr;
  }
  ~Track() {
    Modules::world = nullptr;
    Modules::ResetStatics();
  }
  void Build() {
    ASSERT_TRUE(pool && terrain);
    if (!pool->mesStart) pool->CallStart();
    for (int i = 0; i < 200 && pool->GetPercent() < 1.0f; ++i) world->Step(kDt);
    ASSERT_FLOAT_EQ(pool->GetPercent(), 1.0f);
  }
  // A run from the saved place: the registry's place, then the stream's reset.
  void Reset(int scene, int position, float z = 0.0f, std::string replay = "") {
    Modules::indexTypeTerrain = scene;
    Modules::indexRunTerrain = position;
    Modules::pointRunTerrain = z;
    Modules::listCodeTerrain = std::move(replay);
    terrain->ResetTerrain();
  }
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) world->Step(kDt);
  }
  std::vector<std::string> Codes() const {
    std::vector<std::string> out;
    for (GameObject* g : terrain->listShowTerrain)
      out.push_back(TerrainController::Info(g)->codeTerrain);
    return out;
  }
  // Pool positions of the laid segments in the scene being laid.
  std::vector<int> Positions() const {
    std::vector<int> out;
    const auto& list = terrain->PoolScene();
    for (GameObject* g : terrain->listShowTerrain)
      out.push_back(static_cast<int>(std::find(list.begin(), list.end(), g) - list.begin()));
    return out;
  }
  float Z(size_t i) const { return terrain->listShowTerrain[i]->transform().position().z; }
};

// Each laid segment's front end meets the next one's back end.
void ExpectContiguous(const TerrainController& t, float tolerance = 1e-3f) {
  for (size_t i = 1; i < t.listShowTerrain.size(); ++i) {
    auto* a = TerrainController::Info(t.listShowTerrain[i - 1]);
    auto* b = TerrainController::Info(t.listShowTerrain[i]);
    float gap = t.listShowTerrain[i]->transform().position().z -
                t.listShowTerrain[i - 1]->transform().position().z -
                0.5f * (a->lengthTerrain + b->lengthTerrain);
    EXPECT_NEAR(gap, 0.0f, tolerance) << "between laid segments " << i - 1 << " and " << i;
  }
}

TEST(TrackPool, BuildsOneObjectPerPhysicsStepInSceneOrder) {
  Track t;
  ASSERT_TRUE(t.pool);
  EXPECT_FLOAT_EQ(t.pool->GetPercent(), 0.0f) << "nothing is made before CallStart";
  size_t before = t.world->liveObjectCount();
  t.pool->CallStart();
  EXPECT_EQ(t.pool->totalObject, 40);
  uint64_t steps0 = t.world->clock().fixedStepCount();
  t.world->Step(0.1f);  // five physics steps
  EXPECT_EQ(t.pool->runTime, static_cast<int>(t.world->clock().fixedStepCount() - steps0));
  EXPECT_NEAR(t.pool->GetPercent(), t.pool->runTime / 40.0f, 1e-6);
  t.Build();
  // Each pooled copy is a segment with its ground: 2 objects per position.
  EXPECT_EQ(t.world->liveObjectCount(), before + 80);
  ASSERT_EQ(t.pool->listUseTerrain.size(), 4u);
  for (size_t s = 0; s < 4; ++s) {
    const auto& codes = t.pool->listSceneTerrain[s].listTerrain;
    const auto& objs = t.pool->listUseTerrain[s].listTerrain;
    ASSERT_EQ(objs.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
      auto* info = TerrainController::Info(objs[i]);
      ASSERT_TRUE(info);
      EXPECT_EQ(info->codeTerrain, codes[i]);
      EXPECT_TRUE(info->started());
      EXPECT_FALSE(objs[i]->activeSelf());
      if (i > 0) {
        EXPECT_NE(objs[i], objs[i - 1]) << "a repeated code has its own copy";
      }
    }
  }
  t.Run(1.0f);
  EXPECT_EQ(t.world->liveObjectCount(), before + 80) << "nothing is made after the build";
}

TEST(TrackPool, AnEmptySetOfScenesIsCompleteAndAMissingTemplateLeavesAHole) {
  Track t;
  t.pool->listSceneTerrain = {ListCodeTerrain(std::vector<std::string>{"C0", "NOPE", "C1"}),
                              ListCodeTerrain(std::vector<std::string>{})};
  t.pool->CallStart();
  t.Run(0.2f);
  EXPECT_FLOAT_EQ(t.pool->GetPercent(), 1.0f);
  ASSERT_EQ(t.pool->listUseTerrain.size(), 2u);
  EXPECT_EQ(t.pool->listUseTerrain[0].listTerrain[1], nullptr);
  EXPECT_EQ(t.pool->missingCodes(), std::vector<std::string>{"NOPE"});
  Track empty;
  empty.pool->listSceneTerrain.clear();
  empty.pool->CallStart();
  EXPECT_FLOAT_EQ(empty.pool->GetPercent(), 1.0f) << "no objects to make: the bar is full";
}

TEST(TrackPool, ASecondStartNeitherRestartsNorDoublesThePool) {
  for (bool midway : {true, false}) {
    SCOPED_TRACE(midway ? "during the build" : "after the build");
    Track t;
    size_t before = t.world->liveObjectCount();
    t.pool->CallStart();
    t.world->Step(0.2f);  // ten objects
    if (!midway) t.Build();
    t.pool->CallStart();
    t.Build();
    EXPECT_EQ(t.world->liveObjectCount(), before + 80) << "one copy per position";
    ASSERT_EQ(t.pool->listUseTerrain.size(), t.pool->listSceneTerrain.size());
    for (size_t s = 0; s < t.pool->listUseTerrain.size(); ++s)
      EXPECT_EQ(t.pool->listUseTerrain[s].listTerrain.size(),
                t.pool->listSceneTerrain[s].listTerrain.size());
  }
}

TEST(TrackStream, LaysContiguouslyFromTheSavedPlaceAndWrapsTheList) {
  Track t;
  t.Build();
  Modules::gameGuide = "NO";
  t.Reset(0, 8);
  EXPECT_EQ(t.Positions(), (std::vector<int>{8, 9, 0, 1}));
  EXPECT_EQ(t.Codes(), (std::vector<std::string>{"C8", "C9", "C0", "C1"}));
  EXPECT_FLOAT_EQ(t.Z(0), 0.0f);
  ExpectContiguous(*t.terrain);
  // The first segment of a run resets its contents at once, the others over frames.
  EXPECT_FALSE(TerrainController::Info(t.terrain->listShowTerrain[0])->lastHandleSafe());
  EXPECT_TRUE(TerrainController::Info(t.terrain->listShowTerrain[1])->lastHandleSafe());
  Vec4 place = t.terrain->GetPointRunTerrain();
  EXPECT_EQ(place, Vec4(0.0f, 8.0f, 0.0f, 0.0f));
  EXPECT_EQ(t.terrain->listCodeTerrain, "C8;C9;C0;C1");
  // A saved z lays the first segment there.
  t.Reset(0, 3, -12.5f);
  EXPECT_FLOAT_EQ(t.Z(0), -12.5f);
  EXPECT_EQ(t.Positions(), (std::vector<int>{3, 4, 5, 6}));
}

TEST(TrackStream, RecyclesWhenTheCentreReachesMinus25AndLaysTouchingTheLast) {
  Track t;
  t.Build();
  Modules::gameGuide = "NO";
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 1.0f;
  t.terrain->numEditSpeed = 6.0f;  // 0.1 unit per frame
  t.Reset(0, 0);
  GameObject* first = t.terrain->listShowTerrain.front();
  // Centre at 0; the recycle comes when it has moved 25 units: after 250 frames.
  int frames = 0;
  while (t.terrain->listShowTerrain.front() == first && frames < 400) {
    t.world->Step(kDt);
    ++frames;
    if (t.terrain->listShowTerrain.front() == first) {
      EXPECT_GT(first->transform().position().z, -25.0f);
    }
  }
  EXPECT_NEAR(frames, 250, 1);
  EXPECT_LE(first->transform().position().z, -25.0f + 1e-3f);
  EXPECT_FALSE(first->activeSelf());
  ASSERT_EQ(t.terrain->listShowTerrain.size(), 4u);
  EXPECT_EQ(t.Codes().back(), "C4");
  ExpectContiguous(*t.terrain);
}

TEST(TrackStream, MovementScoreAndHeadUpText) {
  struct Case {
    const char* name;
    std::string guide;
    StatusGame status;
    int multiplier;
    float expectScore;  // after 60 frames at 0.1 unit per frame
    bool moves;
  };
  const Case cases[] = {
      {"play", "NO", StatusGame::play, 1, 6.0f, true},
      {"multiplier", "NO", StatusGame::play, 3, 18.0f, true},
      {"tutorial: no score", "YES", StatusGame::play, 1, 0.0f, true},
      {"menu: still", "NO", StatusGame::menu, 1, 0.0f, false},
      {"pause: still", "NO", StatusGame::pause, 1, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Track t;
    t.Build();
    Text* hud = t.world->CreateObject("Score")->AddComponent<Text>();
    Modules::textScorePlay = hud;
    Modules::gameGuide = c.guide;
    Modules::speedGame = 1.0f;
    Modules::xPointPlayer = c.multiplier;
    t.terrain->numEditSpeed = 6.0f;
    t.Reset(0, 0);
    Modules::statusGame = c.status;
    t.Run(1.0f);
    EXPECT_NEAR(Modules::scorePlayer, c.expectScore, 1e-3);
    EXPECT_NEAR(t.Z(0), c.moves ? -6.0f : 0.0f, 1e-3);
    if (c.expectScore > 0) {
      EXPECT_EQ(hud->text, TerrainController::ScoreText(c.expectScore));
    }
  }
  EXPECT_EQ(TerrainController::ScoreText(0.0f), "0000000");
  EXPECT_EQ(TerrainController::ScoreText(1234.4f), "0001234");
  EXPECT_EQ(TerrainController::ScoreText(1234.6f), "0001235");
  EXPECT_EQ(TerrainController::ScoreText(123456789.0f), "123456792");
}

TEST(TrackStream, TheTutorialRepeatsTheFirstPositions) {
  Track t;
  t.Build();
  Modules::gameGuide = "YES";
  Modules::statusGame = StatusGame::play;
  t.terrain->numEditSpeed = 60.0f;
  t.Reset(0, 0);
  std::set<std::string> seen;
  for (int i = 0; i < 600; ++i) {
    t.world->Step(kDt);
    for (auto& code : t.Codes()) seen.insert(code);
    ASSERT_LT(t.terrain->runCodeTerrain, 5);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"C0", "C1", "C2", "C3"}));
  EXPECT_FLOAT_EQ(Modules::scorePlayer, 0.0f);
  ExpectContiguous(*t.terrain, 1e-2f);
}

TEST(TrackStream, SubstitutesFollowTheChanceAndNeverTakeTheNextPositions) {
  struct Case {
    const char* name;
    int scene;
    int percent;
    std::string firstLaid;
  };
  const Case cases[] = {
      {"0 percent: never", 1, 0, "M"},
      {"100 percent: a free copy beyond the next four", 1, 100, "S"},
      {"100 percent, the only copy is about to be laid", 2, 100, "M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      Track t(seed);
      t.world->Find("Pool/TM")->GetComponent<TerrainInformation>()->percentRan = c.percent;
      t.Build();
      Modules::gameGuide = "NO";
      t.Reset(c.scene, 0);
      ASSERT_EQ(t.Codes().front(), c.firstLaid);
      if (c.firstLaid == "S") {
        EXPECT_EQ(t.Positions().front(), 8) << "the first free copy";
      }
      ExpectContiguous(*t.terrain);
    }
  }
}

TEST(TrackStream, TheReplayListReproducesSubstitutesAndIsConsumed) {
  Track t;
  t.Build();
  Modules::gameGuide = "NO";
  // Position 0 (M) takes S from the list; the rest are plain positions and consume theirs.
  t.Reset(1, 0, 0.0f, "S;N;X;N;Q");
  EXPECT_EQ(t.Codes(), (std::vector<std::string>{"S", "N", "N", "N"}));
  EXPECT_EQ(t.terrain->listCodeTerrain, "Q");
  // A stale first code is consumed and the default laid.
  t.Reset(1, 0, 0.0f, "Z");
  EXPECT_EQ(t.Codes().front(), "M");
  EXPECT_EQ(t.terrain->listCodeTerrain, "");
}

TEST(TrackSpeed, TheRampStepsEveryThreeSecondsAndStopsAtTheCap) {
  Track t;
  t.Build();
  Modules::gameGuide = "NO";
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 0.78f;
  t.Reset(0, 0);
  EXPECT_TRUE(t.terrain->IsInvoking("UpdateSpeedMap"));
  t.Run(3.05f);
  EXPECT_NEAR(Modules::speedGame, 0.781f, 1e-5);
  t.Run(3.0f);
  EXPECT_NEAR(Modules::speedGame, 0.782f, 1e-5);
  // Out of play the ramp waits and keeps itself scheduled.
  Modules::statusGame = StatusGame::pause;
  t.Run(6.0f);
  EXPECT_NEAR(Modules::speedGame, 0.782f, 1e-5);
  EXPECT_TRUE(t.terrain->IsInvoking("UpdateSpeedMap"));
  // Past the cap: clamped, and the ramp ends for this run.
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 1.5005f;
  t.terrain->CancelInvoke("UpdateSpeedMap");
  t.terrain->UpdateSpeedMap();
  EXPECT_FLOAT_EQ(Modules::speedGame, 1.5f);
  EXPECT_FALSE(t.terrain->IsInvoking("UpdateSpeedMap"));
  // A lower speed restored later is not ramped any more.
  Modules::speedGame = 1.2f;
  t.Run(10.0f);
  EXPECT_FLOAT_EQ(Modules::speedGame, 1.2f);
  // Counting steps from the start: 0.78 + 0.001 per step passes 1.5 after 721 steps.
  Modules::speedGame = 0.78f;
  int steps = 0;
  while (Modules::speedGame <= Modules::maxSpeedGame && steps < 2000) {
    Modules::speedGame += t.terrain->stepSpeedMove;
    ++steps;
  }
  EXPECT_NEAR(steps, 720, 2);
}

TEST(TrackSpeed, TheBonusSpeedUpEndsAbove10) {
  Track t;
  t.Build();
  Modules::speedGame = 0.0f;
  t.terrain->UpdateSpeedBack();
  t.Run(4.0f);
  EXPECT_NEAR(Modules::speedGame, 10.5f, 1e-4);
  EXPECT_FALSE(t.terrain->IsInvoking("UpdateSpeedBack"));
}

TEST(TrackCrash, TheWorldSlidesThreeUnitsAfterAFatalCrash) {
  Track t;
  t.Build();
  Modules::gameGuide = "NO";
  t.Reset(0, 0);
  Modules::statusGame = StatusGame::over;
  t.Run(0.5f);
  EXPECT_TRUE(Modules::getPointFirst);
  EXPECT_TRUE(Modules::runGameOverEffect);
  EXPECT_FLOAT_EQ(t.terrain->pointFirst, 0.0f);
  EXPECT_NEAR(t.Z(0), 3.25f, 1e-4) << "13 fixed steps of 0.25, the first past 3";
  ExpectContiguous(*t.terrain);
}

TEST(TrackScenes, SetNewSceneWithOneNormalSceneTakesItAgain) {
  Track t;
  t.Build();
  Modules::gameGuide = "NO";
  t.terrain->listIndexScenesNormal = {0};
  t.Reset(0, 5);
  t.terrain->SetNewScene(-1);
  EXPECT_EQ(t.terrain->indexScenesNow, 0);
  EXPECT_EQ(t.Positions(), (std::vector<int>{9, 0, 1, 2})) << "the list position carries on";
  // With several scenes a different one is drawn.
  t.terrain->listIndexScenesNormal = {0, 3};
  t.terrain->SetNewScene(-1);
  EXPECT_EQ(t.terrain->indexScenesNow, 3);
  ExpectContiguous(*t.terrain);
}

TEST(TrackPlace, TheSavedPlaceRules) {
  struct Case {
    const char* name;
    int scene, position;
    std::string guide;
    Vec4 expect;
  };
  const Case cases[] = {
      // Scene 0: every segment may stand behind the menu.
      {"menu-capable pair: the first laid place", 0, 8, "NO", {0, 8, 0, 0}},
      // Scene 3 is C0, Q, Q, C1...: Q may not stand behind the menu.
      {"first capable, second not: its place without z", 3, 0, "NO", {3, 0, 0, 0}},
      {"first not capable: back to a capable place", 3, 2, "NO", {3, 0, 0, 0}},
      {"first not capable, a capable one just before", 3, 1, "NO", {3, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Track t;
    t.Build();
    Modules::gameGuide = c.guide;
    t.terrain->listIndexScenesNormal = {0, 1, 2, 3};
    t.Reset(c.scene, c.position);
    EXPECT_EQ(t.terrain->GetPointRunTerrain(), c.expect);
  }
}

TEST(TrackPlace, ANegativePlaceIsNotStoredAndAGoodOneIsSaved) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("tz_track_place_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    Track t;
    // Scene 4 starts with Q (not menu-capable) and has nothing capable before it.
    t.pool->listSceneTerrain.push_back(
        ListCodeTerrain(std::vector<std::string>{"Q", "Q", "C0", "C1"}));
    t.Build();
    Preferences prefs;
    ASSERT_EQ(prefs.Open(dir / "prefs"), "");
    game::SaveLoadData::SetPreferences(&prefs);
    Modules::gameGuide = "NO";
    t.terrain->listIndexScenesNormal = {0, 1, 2, 3, 4};
    t.Reset(4, 0);
    Modules::indexTypeTerrain = 7;  // the previous place
    Modules::indexRunTerrain = 6;
    EXPECT_FALSE(track::UpdateIndexRunTerrain());
    EXPECT_EQ(Modules::indexTypeTerrain, 7);
    EXPECT_EQ(Modules::indexRunTerrain, 6);
    EXPECT_EQ(game::SaveLoadData::LoadData("SaveIndexRunTerrain", true), "");

    t.Reset(0, 8, -7.25f);
    EXPECT_TRUE(track::UpdateIndexRunTerrain());
    EXPECT_EQ(Modules::indexTypeTerrain, 0);
    EXPECT_EQ(Modules::indexRunTerrain, 8);
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -7.25f);
    EXPECT_EQ(Modules::listCodeTerrain, "C8;C9;C0;C1");
    EXPECT_EQ(game::SaveLoadData::LoadData("SaveIndexRunTerrain", true), "8");
    EXPECT_EQ(game::SaveLoadData::LoadData("SavePointRunTerrain", true), "-7250");
    EXPECT_EQ(game::SaveLoadData::LoadData("SaveCodeRunTerrain", true), "C8;C9;C0;C1");
    // The next run lays the same place.
    t.Reset(Modules::indexTypeTerrain, Modules::indexRunTerrain, Modules::pointRunTerrain,
            Modules::listCodeTerrain);
    EXPECT_EQ(t.Positions(), (std::vector<int>{8, 9, 0, 1}));
    EXPECT_FLOAT_EQ(t.Z(0), -7.25f);
    game::SaveLoadData::SetPreferences(nullptr);
  }
  EXPECT_EQ(track::FixedPointText(2.0005f), "2000");
  EXPECT_EQ(track::FixedPointText(-0.5f), "-500");
  fs::remove_all(dir);
}

TEST(TrackPlace, AStaleSavedSceneStartsTheFirstNormalScene) {
  Track t;
  t.Build();
  Modules::gameGuide = "NO";
  t.Reset(42, 3, 5.0f, "C1");
  EXPECT_EQ(t.terrain->indexScenesNow, 0);
  EXPECT_EQ(t.Positions(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FLOAT_EQ(t.Z(0), 0.0f);
}

// Records every bonus-road banner the stream asks for, with the stream's state at the call.
// Stands in for the run-end screens while it lives: records each bonus-road banner with the
// stream's state at that moment.
struct BannerLog : RunEndScreens {
  struct Shown {
    int typeMessage;
    int runFront;
    uint64_t frame;
    std::vector<std::string> codes;
  };
  std::vector<Shown> shown;
  explicit BannerLog(const Track& t) : t_(t), before_(RunEndScreens::Get()) {
    RunEndScreens::Set(this);
  }
  ~BannerLog() override { RunEndScreens::Set(before_); }
  void ShowMessageBonusRoad(int kind) override {
    shown.push_back({kind, t_.terrain->runFront, t_.world->clock().frameCount(), t_.Codes()});
  }
  void StartSaveMe() override {}
  void HandleGameOver() override {}
  void BonusMissionsChallenge(int, const std::string&, int) override {}

 private:
  const Track& t_;
  RunEndScreens* before_;
};

TEST(TrackBonus, TheRewindRunsBackFastWithoutScoreAndTheBannerComesAsItTurns) {
  Track t;
  t.Build();
  BannerLog banner(t);
  Modules::gameGuide = "NO";
  t.terrain->listIndexScenesNormal = {3};
  t.terrain->listIndexScenesBonus = {0};
  t.terrain->numEditSpeed = 6.0f;
  t.Reset(3, 2);
  Modules::statusGame = StatusGame::play;
  // The ramp has reached the cap: it ends for this run.
  Modules::speedGame = 1.5005f;
  t.terrain->CancelInvoke("UpdateSpeedMap");
  t.terrain->UpdateSpeedMap();
  ASSERT_FLOAT_EQ(Modules::speedGame, 1.5f);
  t.Run(1.0f);
  const float scoreBefore = Modules::scorePlayer;
  ASSERT_GT(scoreBefore, 0.0f);

  Modules::useBonus = true;  // the hero has dropped onto the bonus road
  t.terrain->SetBonusScene();
  EXPECT_EQ(t.terrain->indexScenesNow, 0);
  EXPECT_EQ(t.terrain->oldIndexScenesNow, 3);
  EXPECT_EQ(t.terrain->runFront, -1);
  EXPECT_FLOAT_EQ(Modules::speedGame, 0.0f);
  // Laid from the list's end, each one behind the one before.
  EXPECT_EQ(t.Codes(), (std::vector<std::string>{"C9", "C8", "C7", "C6", "C5"}));
  for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(t.Z(i), t.Z(i - 1) - 20.0f, 1e-3f);

  // Rewinding: the speed climbs to 10.5 and the score stands still.
  bool sawFullSpeed = false;
  int lastFront = -1;
  for (int frame = 0; frame < 60 * 60 && banner.shown.empty(); ++frame) {
    lastFront = t.terrain->runFront;
    t.world->Step(kDt);
    if (banner.shown.empty()) {
      ASSERT_EQ(t.terrain->runFront, -1) << "the stream turns only with the banner";
      EXPECT_FLOAT_EQ(Modules::scorePlayer, scoreBefore) << "frame " << frame;
      sawFullSpeed |= std::fabs(Modules::speedGame - 10.5f) < 1e-4f;
    }
  }
  ASSERT_EQ(banner.shown.size(), 1u) << "the rewind ends";
  EXPECT_TRUE(sawFullSpeed);
  EXPECT_EQ(lastFront, -1) << "the frame before the banner was still rewinding";
  const BannerLog::Shown& b = banner.shown.front();
  EXPECT_EQ(b.typeMessage, 2);
  EXPECT_EQ(b.runFront, 1);
  // By then the laid segments hold the list's first positions, in forward order, and one
  // more is laid in front of them.
  EXPECT_EQ(b.codes, (std::vector<std::string>{"C0", "C1", "C2", "C3", "C4"}));
  EXPECT_TRUE(Modules::startBonusRoad);
  EXPECT_FLOAT_EQ(Modules::speedGame, 1.5f) << "the speed from before the bonus scene";
  EXPECT_FALSE(t.terrain->IsInvoking("UpdateSpeedBack"));
  ExpectContiguous(*t.terrain);

  // Forwards to the list's end: nothing is laid past C9, and the score grows again.
  std::set<std::string> laidAfter;
  for (int i = 0; i < 60 * 20; ++i) {
    t.world->Step(kDt);
    for (auto& code : t.Codes()) laidAfter.insert(code);
  }
  EXPECT_GT(Modules::scorePlayer, scoreBefore);
  EXPECT_EQ(laidAfter.count("C9"), 1u);
  EXPECT_LT(t.terrain->listShowTerrain.size(), 5u) << "the bonus road runs out";
  EXPECT_EQ(banner.shown.size(), 1u);

  // The hero leaves the bonus road: back to the scene it interrupted, and the ramp, ended at
  // the cap before, does not start again.
  Modules::useBonus = false;
  t.terrain->SetNewScene(-1);
  EXPECT_EQ(t.terrain->indexScenesNow, 3);
  EXPECT_EQ(t.terrain->oldIndexScenesNow, -1);
  EXPECT_EQ(t.terrain->listShowTerrain.size(), 4u);
  ExpectContiguous(*t.terrain);
  t.Run(10.0f);
  EXPECT_FLOAT_EQ(Modules::speedGame, 1.5f);
  EXPECT_FALSE(t.terrain->IsInvoking("UpdateSpeedMap"));
}

TEST(TrackPlace, TheSavedPlaceIsReachableByNameFromAScript) {
  Track t;
  t.Build();
  Modules::gameGuide = "NO";
  t.Reset(0, 8, -3.5f);
  std::string err;
  ASSERT_TRUE(Modules::CallByName("UpdateIndexRunTerrain", Json::array(), &err)) << err;
  EXPECT_EQ(Modules::indexRunTerrain, 8);
  EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -3.5f);
  EXPECT_FALSE(Modules::CallByName("UpdateIndexRunTerrain", Json::array({1}), &err));
  EXPECT_NE(err.find("argument"), std::string::npos) << err;
  // The five keys land in the store when the client's script calls it (see TrackRun below).
}

// The rival marker above the track: counts the points to the next rival down, pops up each
// rival passed, moves on to the next one with its picture, and hides after the last.
struct Marker {
  GameObject* panel;
  Image* avatar;
  Text* name;
  Text* left;
  GameObject* contain;
  explicit Marker(Track& t) {
    World& w = *t.world;
    panel = w.CreateObject("PanelHighScoreNow");
    avatar = w.CreateObject("Avatar", panel)->AddComponent<Image>();
    name = w.CreateObject("TextHighScore", panel)->AddComponent<Text>();
    left = w.CreateObject("Left", panel)->AddComponent<Text>();
    GameObject* effect = w.CreateObject("EffectAvatar");
    w.CreateObject("Avatar", effect)->AddComponent<Image>();
    w.CreateObject("TextHighScore", effect)->AddComponent<Text>();
    effect->SetActive(false);
    contain = w.CreateObject("ContainEffectAvatar");
    t.terrain->effectAvatar = effect;
    t.terrain->containEffectAvatar = contain;
    Modules::panelHighScoreNow = panel;
    Modules::textHighScore = left;
  }
  // The pop-ups showing now: (picture, text).
  std::vector<std::pair<Sprite*, std::string>> Popups() const {
    std::vector<std::pair<Sprite*, std::string>> out;
    for (GameObject* g : contain->children())
      if (!g->destroyed())
        out.emplace_back(g->FindChild("Avatar")->GetComponent<Image>()->sprite,
                         g->FindChild("TextHighScore")->GetComponent<Text>()->text);
    return out;
  }
};

TEST(TrackRival, TheMarkerCountsDownPopsUpEachRivalAndHidesAfterTheLast) {
  Track t;
  t.Build();
  Marker m(t);
  Modules::gameGuide = "NO";
  auto addSprite = [&](const char* name) {
    auto s = std::make_unique<Sprite>();
    s->name = name;
    return static_cast<Sprite*>(t.world->assets().Add(std::move(s)));
  };
  Sprite* none = addSprite("AvatarNull");
  Sprite* first = addSprite("FirstRival");
  Modules::iconAvatarNull = none;
  // Ordered so that the last entry is the next rival; "Null" pictures need no download.
  Modules::fbHighScore = {300.0f, 120.0f};
  Modules::fbNameEnemy = {"zoe", "max"};
  Modules::fbAvatarEnemy = {"Null", "Null"};
  Modules::totalScoreNow = 120.0f;
  m.avatar->sprite = first;
  m.name->text = "MAX";
  t.terrain->numEditSpeed = 60.0f;  // 1 point per frame at speed 1
  Modules::speedGame = 1.0f;
  t.Reset(0, 0);
  Modules::statusGame = StatusGame::play;
  t.Run(1.0f);
  EXPECT_EQ(m.left->text,
            std::to_string(static_cast<int>(std::lround(120.0f - Modules::scorePlayer))));
  // Passing the first rival.
  while (Modules::scorePlayer < 120.0f) t.world->Step(kDt);
  auto popups = m.Popups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0], std::make_pair(first, std::string("MAX")));
  EXPECT_EQ(m.avatar->sprite, none) << "the placeholder until the next picture arrives";
  EXPECT_EQ(m.name->text, "ZOE");
  EXPECT_FLOAT_EQ(Modules::totalScoreNow, 300.0f);
  EXPECT_EQ(Modules::fbHighScore, std::vector<float>{300.0f});
  EXPECT_EQ(Modules::fbNameEnemy, std::vector<std::string>{"zoe"});
  EXPECT_TRUE(m.panel->activeSelf());
  // The pop-up goes after 1 s.
  t.Run(1.05f);
  EXPECT_TRUE(m.Popups().empty());
  // Passing the last rival hides the marker.
  while (Modules::scorePlayer < 300.0f) t.world->Step(kDt);
  popups = m.Popups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].second, "ZOE");
  EXPECT_FALSE(m.panel->activeSelf());
  EXPECT_TRUE(Modules::fbHighScore.empty());
  EXPECT_TRUE(Modules::fbNameEnemy.empty());
  EXPECT_TRUE(Modules::fbAvatarEnemy.empty());

  // No rivals: the player's own best, with the "HIGH SCORE" pop-up.
  t.Run(1.05f);
  m.panel->SetActive(true);
  Modules::totalScoreNow = Modules::scorePlayer + 30.0f;
  t.Run(1.0f);
  popups = m.Popups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].second, "HIGH SCORE");
  EXPECT_FALSE(m.panel->activeSelf());
}

TEST(TrackRival, PopUpsAreThrottledAndMismatchedRivalListsAreSafe) {
  Track t;
  t.Build();
  Marker m(t);
  t.Run(0.5f);
  t.terrain->CreateEffectAvatar(nullptr, "a");
  t.terrain->CreateEffectAvatar(nullptr, "b");  // within 0.2 s: dropped
  t.Run(0.25f);
  t.terrain->CreateEffectAvatar(nullptr, "c");
  std::vector<std::string> texts;
  for (auto& p : m.Popups()) texts.push_back(p.second);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "c"}));
  t.Run(1.1f);

  // Three scores but fewer names and pictures (outside data): no read past a list's end.
  Modules::gameGuide = "NO";
  Modules::fbHighScore = {50.0f, 40.0f, 30.0f};
  Modules::fbNameEnemy = {"only"};
  Modules::fbAvatarEnemy = {};
  Modules::totalScoreNow = 0.0f;
  t.Reset(0, 0);
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 1.0f;
  for (int i = 0; i < 300; ++i) t.world->Step(kDt);
  EXPECT_TRUE(Modules::fbHighScore.empty());
  EXPECT_FALSE(m.panel->activeSelf());
}

TEST(TrackRival, LoadImagePutsTheDownloadedPictureOnTheMarkerAndFailuresEndTheTask) {
  // A 200 x 150 picture: its lower-left 128 x 128 becomes the avatar.
  std::vector<uint8_t> png = test::GradientPng(200, 150);
  test::LoopbackServer srv;
  srv.server.Get("/avatar.png", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(png.begin(), png.end()), "image/png");
  });
  srv.server.Get("/not-a-picture", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>nope</html>", "text/html");
  });
  ASSERT_TRUE(srv.Start());
  test::SilentPort silent;

  Track t;
  t.Build();
  Marker m(t);
  HttpClient::Install(*t.world, MakeCurlHttpBackend()).settings.timeoutSeconds = 0.5f;
  auto placeholder = std::make_unique<Sprite>();
  auto waitTasks = [&] {
    auto start = std::chrono::steady_clock::now();
    while (t.world->taskCount() > 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
      t.world->Step(kDt);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return t.world->taskCount() == 0;
  };
  struct Case {
    const char* what;
    std::string url;
    bool arrives;
  };
  const Case cases[] = {
      {"a picture", srv.Url("/avatar.png"), true},
      {"not a picture", srv.Url("/not-a-picture"), false},
      {"not found", srv.Url("/missing.png"), false},
      {"never answered: ends at its time-out", silent.Url("/avatar.png"), false},
      {"no picture address", "Null", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.Run(0.25f);  // past the 0.2 s throttle
    m.avatar->sprite = placeholder.get();
    t.terrain->LoadImage(c.url);
    ASSERT_TRUE(waitTasks()) << "the download task ended";
    if (!c.arrives) {
      EXPECT_EQ(m.avatar->sprite, placeholder.get());
      continue;
    }
    Sprite* s = m.avatar->sprite;
    ASSERT_NE(s, placeholder.get());
    EXPECT_EQ(s->width, 128);
    EXPECT_EQ(s->height, 128);
    EXPECT_EQ(s->pivot, Vec2(0.0f, 0.0f));
    // The top-left pixel of the sprite is picture row 150 - 128 = 22, column 0; its
    // bottom-right is the picture's bottom row, column 127.
    EXPECT_EQ(s->rgba[0], 0);
    EXPECT_EQ(s->rgba[1], 22);
    const uint8_t* br = &s->rgba[(127 * 128 + 127) * 4];
    EXPECT_EQ(br[0], 127);
    EXPECT_EQ(br[1], 149);
  }
  // A second start within 0.2 s is dropped without a request.
  t.Run(0.25f);
  t.terrain->LoadImage(srv.Url("/avatar.png"));
  size_t pending = HttpClient::Of(*t.world).pendingCount();
  t.terrain->LoadImage(srv.Url("/avatar.png"));
  EXPECT_EQ(HttpClient::Of(*t.world).pendingCount(), pending);
  EXPECT_TRUE(waitTasks());
}

// The real test track with the hero on it, for two minutes of game time.
TEST(TrackRun, TheHeroRunsTwoMinutesOnTouchingSegments) {
  std::string script = "0 set gameGuide \"NO\"\n";
  for (int s = 1; s <= 120; ++s) script += std::to_string(s) + " dump s" + std::to_string(s) + "\n";
  auto r = test::RunHeadless("track_test", script, 120.5);
  ASSERT_EQ(r.exitCode, 0);
  const std::set<std::string> codes{"R20", "R30", "P20", "Y30", "G20"};
  std::set<std::string> seenCodes;
  double lastScore = -1;
  for (int s = 1; s <= 120; ++s) {
    auto d = r.At("s" + std::to_string(s));
    ASSERT_TRUE(d.contains("track")) << s;
    auto& laid = d["track"]["laid"];
    ASSERT_EQ(laid.size(), 5u) << s;
    EXPECT_FLOAT_EQ(d["track"]["poolProgress"].get<float>(), 1.0f);
    for (size_t i = 0; i < laid.size(); ++i) {
      std::string code = laid[i]["code"];
      EXPECT_TRUE(codes.count(code)) << code;
      seenCodes.insert(code);
      EXPECT_GT(laid[i]["length"].get<double>(), 0.0);
      if (i > 0) {
        double gap = laid[i]["z"].get<double>() - laid[i - 1]["z"].get<double>() -
                     0.5 * (laid[i]["length"].get<double>() + laid[i - 1]["length"].get<double>());
        EXPECT_NEAR(gap, 0.0, 0.01) << "second " << s << " segment " << i;
      }
    }
    // The hero stands on the first or second segment's ground.
    double front = laid[0]["z"].get<double>() + 0.5 * laid[0]["length"].get<double>();
    EXPECT_GT(front + laid[1]["length"].get<double>(), 0.0);
    EXPECT_NEAR(d["hero"]["y"].get<double>(), 0.0, 0.05) << "second " << s;
    EXPECT_NEAR(d["hero"]["z"].get<double>(), 0.0, 0.05) << "second " << s;
    EXPECT_EQ(d["Modules"]["statusGame"], 2) << "second " << s;
    double score = d["Modules"]["scorePlayer"];
    EXPECT_GT(score, lastScore);
    lastScore = score;
  }
  EXPECT_EQ(seenCodes, codes) << "every code and substitute came up";
}

TEST(TrackRun, NothingIsCreatedDuringARunBeyondThePool) {
  Track t(7, "track_test", TZ_TEST_CONTENT_DIR);
  Modules::gameGuide = "NO";
  t.Run(1.0f);  // the starter builds the pool and starts the run
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  size_t count = t.world->liveObjectCount();
  for (int i = 0; i < 12; ++i) {
    t.Run(10.0f);
    EXPECT_EQ(t.world->liveObjectCount(), count) << "after " << (i + 1) * 10 << " s";
  }
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_GT(Modules::scorePlayer, 1000.0f);
}

}  // namespace
}  // namespace tz
