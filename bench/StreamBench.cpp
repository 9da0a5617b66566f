// The segment pool's build in the loading scene (physics steps and wall time), and in the
// client's main scene with the bot playing the track stream's step and a whole frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "client/ClientApp.h"
#include "engine/audio/Audio.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/ui/IconArt.h"
#include "engine/ui/Widgets.h"
#include "game/core/Modules.h"
#include "game/runner/Autopilot.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A world set up as the client sets it up before its first scene.
std::unique_ptr<tz::World> ClientWorld() {
  tz::Modules::ResetStatics();
  auto w = std::make_unique<tz::World>(1);
  tz::Modules::world = w.get();
  // The assets the client registers before any scene: the scenes name these sprites and fonts.
  tz::RegisterIconSprites(*w);
  tz::RegisterLanguageFonts(*w);
  w->AddSystem(std::make_unique<tz::AudioSystem>(*w, tz::MakeNullAudioBackend()));
  tz::SceneLoader loader(TZ_TEST_CONTENT_DIR);
  if (auto clips = loader.ReadJson("audio/clips.json"))
    tz::AudioSystem::Of(*w).LoadClips(*w, *clips, std::string(TZ_TEST_CONTENT_DIR) + "/audio");
  tz::SceneManager& scenes = tz::SceneManager::Of(*w);
  scenes.SetContentDir(TZ_TEST_CONTENT_DIR);
  scenes.onBeforeUnload.push_back(
      [](const tz::SceneManager::DiesPredicate& dies) { tz::Modules::ForgetSceneObjects(dies); });
  scenes.onSceneSettings.push_back([p = w.get()](const tz::Json& s) {
    if (s.contains("physics")) tz::PhysicsWorld::Of(*p).setGravity({0, -40, 0});
  });
  return w;
}

std::unique_ptr<tz::World> LoadingWorld() {
  auto w = ClientWorld();
  if (!tz::SceneManager::Of(*w).LoadSceneNow("loading")) return nullptr;
  return w;
}

// Building the loading scene (its pool's segment templates) again in one process: its files
// are read and found parsed (after the first iteration), so this is mostly the object
// building from JSON.
void BM_LoadingSceneBuild(benchmark::State& state) {
  double objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = ClientWorld();
    size_t before = w->liveObjectCount();
    state.ResumeTiming();
    bool ok = tz::SceneManager::Of(*w).LoadSceneNow("loading");
    state.PauseTiming();
    if (!ok) {
      state.SkipWithError("the loading scene did not load");
      return;
    }
    objects += static_cast<double>(w->liveObjectCount() - before);
    tz::Modules::world = nullptr;
    w.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = benchmark::Counter(objects, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadingSceneBuild)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The loading scene's pool, with its scene lists repeated `copies` times: fixed steps and
// wall time from the moment the loading scene starts it (after its wait) to a full bar.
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
    while (!pool->mesStart) w->Step(0.02f);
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

// The client itself, headless on the main scene (the loading scene first) with the bot
// playing, as `tramzoom --headless --autopilot` runs it; `body` gets the world one second
// into the first run and measures there (the bot keeps playing: a crash starts a new run).
void InMainRun(benchmark::State& state,
               const std::function<void(tz::World&, tz::client::ClientApp&)>& body,
               std::ostream* dumps = nullptr) {
  std::string dataDir =
      (std::filesystem::temp_directory_path() / ("tz-bench-main-" + std::to_string(getpid())))
          .string();
  tz::client::Options o;
  o.headless = true;
  o.scene = "main";
  o.autopilot = true;
  o.seconds = 600.0;
  o.content = TZ_TEST_CONTENT_DIR;
  o.dataDir = dataDir;
  o.clock = "2026-03-05T10:00:00";
  std::ostringstream sink;
  o.dumpStream = dumps ? dumps : &sink;
  int playing = 0;
  bool measured = false;
  tz::client::ClientApp* client = nullptr;
  o.onFrame = [&](tz::World& w) {
    if (tz::SceneManager::Of(w).activeScene() != "main" ||
        tz::Modules::statusGame != tz::StatusGame::play || ++playing < 60)
      return true;
    body(w, *client);
    measured = true;
    return false;
  };
  {
    tz::client::ClientApp app(o);
    client = &app;
    app.Run();
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  if (!measured) state.SkipWithError("no run in the main scene");
}

// The stream's own late-frame step (movement, recycling, score) in the main scene.
void BM_StreamLateUpdate(benchmark::State& state) {
  InMainRun(state, [&](tz::World& w, tz::client::ClientApp&) {
    tz::GameObject* cam = w.Find("MainCamera");
    auto* terrain = cam ? cam->GetComponent<tz::TerrainController>() : nullptr;
    if (!terrain) return state.SkipWithError("no track in the main scene");
    for (auto _ : state) terrain->LateUpdate();
    state.counters["score"] = tz::Modules::scorePlayer;
  });
}
BENCHMARK(BM_StreamLateUpdate)
    ->Unit(benchmark::kNanosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A whole frame of the client (input, fixed steps, the bot, the stream, the UI's layout) while
// the bot plays the main scene: the steady frame cost of a headless run.
void BM_MainSceneFrame(benchmark::State& state) {
  InMainRun(state, [&](tz::World& w, tz::client::ClientApp&) {
    uint64_t f0 = w.clock().frameCount();
    for (auto _ : state) w.Step(kDt);
    state.counters["frames/s"] = benchmark::Counter(
        static_cast<double>(w.clock().frameCount() - f0), benchmark::Counter::kIsRate);
    if (tz::GameObject* bot = w.Find("Autopilot"))
      if (auto* ap = bot->GetComponent<tz::Autopilot>())
        state.counters["bot runs"] = static_cast<double>(ap->runs);
  });
}
BENCHMARK(BM_MainSceneFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Counts the bytes written to it and keeps none.
class CountingBuffer : public std::streambuf {
 public:
  uint64_t bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += static_cast<uint64_t>(n);
    return n;
  }
  int overflow(int c) override {
    ++bytes;
    return c;
  }
};

// A dump line of the main scene mid-run, as a script's `dump` writes it: the bot plays six
// frames (a tenth of a second, untimed) between two timed dumps, so the world has moved on
// as between the dumps of a real script.
void BM_MainSceneDump(benchmark::State& state) {
  CountingBuffer counted;
  std::ostream out(&counted);
  InMainRun(
      state,
      [&](tz::World& w, tz::client::ClientApp& app) {
        uint64_t before = counted.bytes;
        int64_t dumps = 0;
        for (auto _ : state) {
          state.PauseTiming();
          for (int i = 0; i < 6; ++i) w.Step(kDt);
          state.ResumeTiming();
          app.WriteDump("bench");
          ++dumps;
        }
        state.counters["kB/dump"] =
            static_cast<double>(counted.bytes - before) / 1000.0 / static_cast<double>(dumps);
      },
      &out);
}
BENCHMARK(BM_MainSceneDump)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
