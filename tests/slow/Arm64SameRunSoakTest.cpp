// Ten seeds of 300 s of the bot's play on the main scene, a dump every second: the ARM64 build
// under qemu-user writes the same bytes as the x86-64 build for every seed. The runs go four
// at a time. Skipped, saying why, where qemu-user or the cross build is missing
// (scripts/cross-arm64.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/CrossArchRun.h"

namespace tz {
namespace {

TEST(Arm64SameRunSoak, TenSeedsOfFiveMinutesAreByteIdentical) {
  test::Arm64Client arm = test::FindArm64Client(TZ_SOURCE_DIR);
  if (!arm.missing.empty()) GTEST_SKIP() << arm.missing;
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tz-arm64-soak-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string script = test::WriteDumpScript((dir / "every-second.txt").string(), 1.0, 300.0);
  // One seed: both runs, then the comparison; the dumps go as soon as they agree.
  auto compare = [&](uint64_t seed) -> std::string {
    test::SeededRun run;
    run.seed = seed;
    run.seconds = 300;
    run.contentDir = std::string(TZ_BINARY_DIR) + "/content";
    run.scriptPath = script;
    test::SeededRun x86 = run, a64 = run;
    std::string stem = (dir / ("seed" + std::to_string(seed))).string();
    x86.dumpPath = stem + "-x86-64.jsonl";
    a64.dumpPath = stem + "-arm64.jsonl";
    if (int rc = test::RunClientProcess({TZ_CLIENT_BIN}, x86); rc != 0)
      return "the x86-64 run exited with " + std::to_string(rc);
    if (int rc = test::RunClientProcess(arm.command, a64); rc != 0)
      return "the ARM64 run exited with " + std::to_string(rc);
    std::string diff = test::FirstDumpDifference(x86.dumpPath, a64.dumpPath);
    if (diff.empty()) {
      std::filesystem::remove(x86.dumpPath);
      std::filesystem::remove(a64.dumpPath);
    }
    return diff;
  };
  unsigned parallel = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::string> results(10);
  for (unsigned first = 0; first < results.size(); first += parallel) {
    std::vector<std::future<std::string>> batch;
    for (unsigned i = first; i < std::min<size_t>(first + parallel, results.size()); ++i)
      batch.push_back(std::async(std::launch::async, compare, uint64_t{i + 1}));
    for (unsigned i = 0; i < batch.size(); ++i) results[first + i] = batch[i].get();
  }
  bool all = true;
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i], "") << "seed " << i + 1 << ": x86-64 and ARM64 differ first at "
                              << results[i];
    all = all && results[i].empty();
  }
  if (all) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tz
