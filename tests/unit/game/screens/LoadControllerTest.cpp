// The loading scene on the real content: the bar follows the pool build, the closing panel
// shows when it is full, the main scene replaces the loading scene 1.2 s later and the pool
// lives on into it; the waiting label and the frame-rate overlay.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/GameTypes.h"
#include "game/core/Modules.h"
#include "game/screens/DebugController.h"
#include "game/screens/LoadController.h"
#include "game/screens/TextLoading.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"
#include "support/HeadlessRun.h"

namespace tz {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Game {
  std::unique_ptr<World> world;
  SceneManager* scenes = nullptr;
  explicit Game(const std::string& scene = "loading") {
    game::RegisterGameTypes();
    Modules::ResetStatics();
    world = std::make_unique<World>(1);
    Modules::world = world.get();
    scenes = &SceneManager::Of(*world);
    scenes->SetContentDir(TZ_TEST_CONTENT_DIR);
    scenes->onBeforeUnload.push_back(
        [](const SceneManager::DiesPredicate& dies) { Modules::ForgetSceneObjects(dies); });
    EXPECT_TRUE(scenes->LoadSceneNow(scene)) << scenes->lastError();
  }
  ~Game() {
    Modules::world = nullptr;
    Modules::ResetStatics();
  }
  void Step() { world->Step(kDt); }
};

TEST(LoadController, TheBarFollowsThePoolThenTheMainSceneTakesOverWithThePool) {
  Game g;
  auto* load = g.world->Find("LoadScene")->GetComponent<LoadController>();
  ASSERT_TRUE(load && load->imgProgress && load->effectPanel);
  GameObject* poolObj = g.world->Find("Pool");
  auto* pool = poolObj->GetComponent<CreatePoolTerrains>();
  GameObject* others = g.world->Find("PoolOthers");
  g.Step();  // the controller starts
  EXPECT_EQ(Modules::poolTerrains, poolObj);
  EXPECT_EQ(Modules::poolOthers, others);
  EXPECT_EQ(load->imgProgress->color, load->colorStart) << "an empty bar has the start colour";
  EXPECT_FALSE(pool->mesStart) << "the build starts after 1 s";

  double builtAt = -1, panelAt = -1, mainAt = -1;
  float lastFill = 0.0f;
  for (int frame = 0; frame < 600 && mainAt < 0; ++frame) {
    g.Step();
    double t = g.world->clock().time();
    if (g.scenes->activeScene() == "main") {
      mainAt = t;
      break;
    }
    Image* bar = load->imgProgress;
    // The bar lags the pool by at most one 0.02 s check, never runs ahead of it.
    EXPECT_LE(bar->fillAmount, pool->GetPercent() + 1e-6f);
    EXPECT_GE(bar->fillAmount, lastFill);
    lastFill = bar->fillAmount;
    Vec4 expect = glm::mix(load->colorStart, load->colorEnd, bar->fillAmount);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(bar->color[i], expect[i], 1e-5f);
    if (pool->mesStart && builtAt < 0 && pool->GetPercent() >= 1.0f) {
      builtAt = t;
    }
    if (panelAt < 0 && load->effectPanel->activeSelf()) {
      panelAt = t;
      EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
      EXPECT_EQ(bar->color, load->colorEnd) << "a full bar has the end colour";
    }
    // The panel's closing effect runs from the frame after it shows (the trigger is taken in
    // the animator's next step).
    if (panelAt > 0 && t > panelAt + 1e-6) {
      auto* anim = load->effectPanel->GetComponent<Animator>();
      ASSERT_TRUE(anim);
      EXPECT_TRUE(anim->IsInState("EffectPanelClose")) << anim->currentState();
    }
  }
  ASSERT_GT(builtAt, 0);
  ASSERT_GT(panelAt, 0);
  ASSERT_GT(mainAt, 0);
  // One object per 0.02 s step after the 1 s wait.
  ASSERT_GT(pool->totalObject, 10);
  EXPECT_NEAR(builtAt, 1.0 + pool->totalObject * 0.02, 0.05);
  EXPECT_GE(panelAt, builtAt - 1e-6);
  EXPECT_LT(panelAt - builtAt, 0.04);
  EXPECT_NEAR(mainAt - panelAt, 1.2, 0.03);
  EXPECT_EQ(pool->runTime, pool->totalObject);

  // The loading scene is gone; the pools live on, built, with their pooled copies.
  EXPECT_EQ(g.world->Find("LoadScene"), nullptr);
  EXPECT_EQ(g.world->Find("Canvas/BarBack"), nullptr);
  EXPECT_EQ(g.world->Find("Pool"), poolObj);
  EXPECT_EQ(g.world->Find("PoolOthers"), others);
  EXPECT_EQ(Modules::poolTerrains, poolObj);
  EXPECT_EQ(Modules::poolOthers, others);
  ASSERT_EQ(pool->listUseTerrain.size(), pool->listSceneTerrain.size());
  // The loading scene's overlay text was forgotten; the main scene's own took its place.
  ASSERT_NE(Modules::textDebug, nullptr);
  EXPECT_EQ(Modules::textDebug->gameObject(), g.world->Find("Canvas/TextDebug"));

  // The main scene's stream lays from the kept pool; the menu shows over the laid track.
  Modules::gameGuide = "NO";
  for (int i = 0; i < 10; ++i) g.Step();
  auto* terrain = g.world->Find("MainCamera")->GetComponent<TerrainController>();
  ASSERT_TRUE(terrain);
  EXPECT_EQ(terrain->poolTerrains, pool);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  ASSERT_EQ(terrain->listShowTerrain.size(), 5u);
  for (GameObject* seg : terrain->listShowTerrain) EXPECT_EQ(seg->parent(), poolObj);
}

TEST(LoadController, APoolCompleteAtTheFirstCheckFillsTheBarAtOnce) {
  struct Case {
    const char* name;
    bool emptyScenes;  // no codes at all: complete as soon as it starts
    bool noPool;       // no pool object: nothing to wait for
  };
  for (const Case c : {Case{"empty pool", true, false}, Case{"no pool", false, true}}) {
    SCOPED_TRACE(c.name);
    Game g;
    auto* load = g.world->Find("LoadScene")->GetComponent<LoadController>();
    if (c.emptyScenes)
      g.world->Find("Pool")->GetComponent<CreatePoolTerrains>()->listSceneTerrain.clear();
    if (c.noPool) load->poolTerrains = nullptr;
    double filledAt = -1, mainAt = -1;
    for (int frame = 0; frame < 300 && mainAt < 0; ++frame) {
      g.Step();
      double t = g.world->clock().time();
      if (g.scenes->activeScene() == "main")
        mainAt = t;
      else if (filledAt < 0 && load->imgProgress->fillAmount >= 1.0f)
        filledAt = t;
    }
    // The build starts 1 s after the first frame and the first check, 0.02 s later (both
    // rounded up to whole 1/60 s frames), finds it full.
    EXPECT_GT(filledAt, 1.02);
    EXPECT_LT(filledAt, 1.02 + 3 * kDt);
    EXPECT_NEAR(mainAt - filledAt, 1.2, 0.03);
  }
}

TEST(TextLoading, CountsDotsOnceASecondAndARestartBeginsAgainWithOneTimer) {
  Game g("flat");
  GameObject* label = g.world->CreateObject("Label");
  auto* text = label->AddComponent<Text>();
  auto* loading = label->AddComponent<TextLoading>();
  loading->textLoading = text;
  loading->originText = "x";
  loading->CallStart();
  EXPECT_EQ(loading->originText, "Loading") << "the current language's word";
  auto run = [&](float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) g.Step();
  };
  std::vector<std::string> seen;
  run(0.3f);
  seen.push_back(text->text);
  for (int i = 0; i < 4; ++i) {
    run(1.0f);
    seen.push_back(text->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading",
                                            "Loading."}));
  // Started again mid-way: no dots counted from before, and still one step a second.
  loading->CallStart();
  EXPECT_EQ(loading->numDots, 0);
  run(0.3f);
  EXPECT_EQ(text->text, "Loading.");
  run(1.0f);
  EXPECT_EQ(text->text, "Loading..");
  run(1.0f);
  EXPECT_EQ(text->text, "Loading...");
}

TEST(DebugController, AddsTheFrameRateEachSecondAndKeepsTheLast30Lines) {
  Game g("flat");
  GameObject* overlay = g.world->CreateObject("Overlay");
  auto* text = overlay->AddComponent<Text>();
  overlay->SetActive(false);
  auto* debug = overlay->AddComponent<DebugController>();
  debug->textDebug = text;
  overlay->SetActive(true);
  EXPECT_EQ(Modules::textDebug, text) << "published when created";
  auto frames = [&](int n, float dt) {
    for (int i = 0; i < n; ++i) g.world->Step(dt);
  };
  frames(61, 1.0f / 60.0f);
  ASSERT_EQ(text->text.rfind("\nFPS:", 0), 0u) << text->text;
  EXPECT_NEAR(std::stof(text->text.substr(5)), 60.0f, 0.5f);
  // A paused game still draws frames: the rate comes from the real frame time.
  g.world->clock().timeScale = 0.0f;
  frames(300, 1.0f / 30.0f);
  g.world->clock().timeScale = 1.0f;
  frames(600, 1.0f / 30.0f);
  std::string last = text->text.substr(text->text.rfind(':') + 1);
  EXPECT_NEAR(std::stof(last), 30.0f, 0.5f);
  // A long log keeps only its last 30 lines.
  text->text.clear();
  for (int i = 0; i < 50; ++i) text->text += "line" + std::to_string(i) + "\n";
  frames(95, 1.0f / 30.0f);
  EXPECT_EQ(std::count(text->text.begin(), text->text.end(), '\n'), 29);
  EXPECT_EQ(DebugController::LastLines("a\nb\nc", 2), "b\nc");
  EXPECT_EQ(DebugController::LastLines("a\nb\nc", 5), "a\nb\nc");
  EXPECT_EQ(DebugController::LastLines("a\nb\n", 1), "");
}

}  // namespace
}  // namespace tz
