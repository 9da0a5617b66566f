// The segment pool's build in the loading scene (physics steps and wall time) and the track
// stream's cost per frame in the main scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/core/Modules.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

std::unique_ptr<tz::World> LoadingWorld() {
  tz::Modules::ResetStatics();
  auto w = std::make_unique<tz::World>(1);
  tz::Modules::world = w.get();
  tz::SceneManager& scenes = tz::SceneManager::Of(*w);
  scenes.SetContentDir(TZ_TEST_CONTENT_DIR);
  scenes.onBeforeUnload.push_back(
      [](const tz::SceneManager::DiesPredicate& dies) { tz::Modules::ForgetSceneObjects(dies); });
  scenes.onSceneSettings.push_back([p = w.get()](const tz::Json& s) {
    if (s.contains("physics")) tz::PhysicsWorld::Of(*p).setGravity({0, -40, 0});
  });
  if (!scenes.LoadSceneNow("loading")) return nullptr;
  return w;
}

// The loading scene's pool, with its scene lists repeated `copies` times: fixed steps and
// wall time from CallStart to a full bar.
void BM_PoolBuild(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  double steps = 0, objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = LoadingWorld();
    if (!w) {
      state.SkipWithError("the loading scene did not load");
      return;
    }
    auto* pool = w->Find("Pool")->GetComponent<tz::CreatePoolTerrains>();
    auto lists = pool->listSceneTerrain;
    for (int i = 1; i < copies; ++i)
      pool->listSceneTerrain.insert(pool->listSceneTerrain.end(), lists.begin(), lists.end());
    pool->CallStart();
    uint64_t s0 = w->clock().fixedStepCount();
    state.ResumeTiming();
    while (pool->GetPercent() < 1.0f) w->Step(0.02f);
    state.PauseTiming();
    steps += static_cast<double>(w->clock().fixedStepCount() - s0);
    objects += pool->totalObject;
    tz::Modules::world = nullptr;
    w.reset();
    state.ResumeTiming();
  }
  state.counters["fixed steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
  state.counters["objects"] = benchmark::Counter(objects, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PoolBuild)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The main scene after the loading scene, a run going: the stream's own late-frame step
// (movement, recycling, score) and a whole frame, per frame.
struct MainRun {
  std::unique_ptr<tz::World> w;
  tz::TerrainController* terrain = nullptr;
  bool Start() {
    w = LoadingWorld();
    if (!w) return false;
    tz::Modules::gameGuide = "NO";
    for (int i = 0; i < 600 && tz::SceneManager::Of(*w).activeScene() != "main"; ++i) w->Step(kDt);
    for (int i = 0; i < 10; ++i) w->Step(kDt);
    tz::GameObject* cam = w->Find("MainCamera");
    terrain = cam ? cam->GetComponent<tz::TerrainController>() : nullptr;
    return terrain && tz::Modules::statusGame == tz::StatusGame::play;
  }
  ~MainRun() {
    tz::Modules::world = nullptr;
    w.reset();
    tz::Modules::ResetStatics();
  }
};

void BM_StreamLateUpdate(benchmark::State& state) {
  MainRun run;
  if (!run.Start()) {
    state.SkipWithError("no run in the main scene");
    return;
  }
  for (auto _ : state) run.terrain->LateUpdate();
  state.counters["score"] = tz::Modules::scorePlayer;
}
BENCHMARK(BM_StreamLateUpdate)
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_MainSceneFrame(benchmark::State& state) {
  MainRun run;
  if (!run.Start()) {
    state.SkipWithError("no run in the main scene");
    return;
  }
  for (auto _ : state) run.w->Step(kDt);
}
BENCHMARK(BM_MainSceneFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
