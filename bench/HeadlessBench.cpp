// Simulated frames per second of headless runs: the flat scene with the hero changing lanes
// and jumping. Each iteration is one whole run of the client's frame loop.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "client/ClientApp.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/GameTypes.h"

namespace {

std::string BusyScript(double seconds) {
  // A lane change or a jump every 0.4 s, all the way through.
  static const char* moves[] = {"left", "up", "right", "right", "up", "left", "down", "up"};
  std::ostringstream s;
  s << "0 set gameGuide \"NO\"\n";
  int i = 0;
  for (double t = 0.3; t < seconds; t += 0.4) s << t << " swipe " << moves[i++ % 8] << "\n";
  return s.str();
}

void BM_FlatSceneBusyHero(benchmark::State& state) {
  const double seconds = 60.0;
  std::string script = BusyScript(seconds);
  int64_t frames = 0;
  // Saved progress goes to a scratch folder, never the player's own.
  std::string dataDir =
      (std::filesystem::temp_directory_path() / ("tz-bench-" + std::to_string(getpid()))).string();
  for (auto _ : state) {
    tz::client::Options o;
    o.headless = true;
    o.scene = "flat";
    o.seconds = seconds;
    o.scriptText = script;
    o.content = TZ_TEST_CONTENT_DIR;
    o.dataDir = dataDir;
    std::ostringstream sink;
    o.dumpStream = &sink;
    tz::client::ClientApp app(o);
    if (app.Run() != 0) state.SkipWithError("the run failed");
    frames += static_cast<int64_t>(seconds * 60.0);
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
// A whole autopilot run: the bot reads the lanes with ray casts every frame and plays for two
// minutes of game time, on the obstacle course and on the real city (the main scene after the
// loading scene). Reports simulated frames per second
// and the per-frame cost split into physics (the steps and every query) and the rest (game
// logic, the bot, the stream), all in wall time, start-up included.
void BM_AutopilotRun(benchmark::State& state) {
  const double seconds = 120.0;
  int64_t frames = 0;
  double physics = 0.0, total = 0.0;
  std::string dataDir =
      (std::filesystem::temp_directory_path() / ("tz-bench-ap-" + std::to_string(getpid())))
          .string();
  for (auto _ : state) {
    tz::client::Options o;
    o.headless = true;
    o.scene = state.range(0) == 0 ? "obstacle_course" : "main";
    o.seconds = seconds;
    o.autopilot = true;
    o.profile = true;
    o.content = TZ_TEST_CONTENT_DIR;
    o.dataDir = dataDir;
    std::ostringstream sink;
    o.dumpStream = &sink;
    auto t0 = std::chrono::steady_clock::now();
    tz::client::ClientApp app(o);
    if (app.Run() != 0) state.SkipWithError("the run failed");
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The physics step with its contact events, and the ray casts and overlap queries of the
    // bot, the hero and the game between steps.
    physics += app.world()->systemStepSeconds();
    if (auto* p = app.world()->GetSystem<tz::PhysicsWorld>()) physics += p->querySeconds();
    frames += static_cast<int64_t>(seconds * 60.0);
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["us/frame"] = total * 1e6 / static_cast<double>(frames);
  state.counters["physics us/frame"] = physics * 1e6 / static_cast<double>(frames);
  state.counters["logic us/frame"] = (total - physics) * 1e6 / static_cast<double>(frames);
}
BENCHMARK(BM_AutopilotRun)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_FlatSceneBusyHero)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  tz::game::RegisterGameTypes();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
