// The ARM64 build plays the same seeded run as the x86-64 build, bit for bit: the bot on the
// main scene for 30 s with a dump every frame, the ARM64 program under qemu-user. Skipped,
// saying why, where qemu-user or the cross build is missing (scripts/cross-arm64.sh). The slow
// label holds the long form (tests/slow/Arm64SameRunSoakTest.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/CrossArchRun.h"

namespace tz {
namespace {

TEST(Arm64SameRun, ThirtySecondsOfTheBotDumpedEveryFrameAreByteIdentical) {
  test::Arm64Client arm = test::FindArm64Client(TZ_SOURCE_DIR);
  if (!arm.missing.empty()) GTEST_SKIP() << arm.missing;
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tz-arm64-short-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  test::SeededRun run;
  run.seed = 1;
  run.seconds = 30;
  run.contentDir = std::string(TZ_BINARY_DIR) + "/content";
  run.scriptPath = test::WriteDumpScript((dir / "every-frame.txt").string(), 1.0 / 60.0, 30.0);
  test::SeededRun x86 = run, a64 = run;
  x86.dumpPath = (dir / "x86-64.jsonl").string();
  a64.dumpPath = (dir / "arm64.jsonl").string();
  ASSERT_EQ(test::RunClientProcess({TZ_CLIENT_BIN}, x86), 0) << "see " << x86.dumpPath << ".err";
  ASSERT_EQ(test::RunClientProcess(arm.command, a64), 0) << "see " << a64.dumpPath << ".err";
  std::string diff = test::FirstDumpDifference(x86.dumpPath, a64.dumpPath);
  EXPECT_EQ(diff, "") << "x86-64 and ARM64 differ first at " << diff << " (dumps kept in " << dir
                      << ")";
  if (diff.empty()) std::filesystem::remove_all(dir);
}

// The comparison itself names the first differing frame and field.
TEST(Arm64SameRun, FirstDifferenceNamesTheFrameAndTheField) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tz-dumpdiff-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const std::string& text) {
    std::ofstream((dir / name).string()) << text;
    return (dir / name).string();
  };
  std::string same = R"({"frame":1,"label":"a","hero":{"y":1.5}})"
                     "\n";
  std::string a = write("a", same + R"({"frame":2,"label":"b","coins":[{"x":1},{"x":2}]})"
                                    "\n");
  std::string b = write("b", same + R"({"frame":2,"label":"b","coins":[{"x":1},{"x":2.0000002}]})"
                                    "\n");
  std::string shorter = write("c", same);
  EXPECT_EQ(test::FirstDumpDifference(a, a), "");
  EXPECT_EQ(test::FirstDumpDifference(a, b),
            "line 2 (frame 2, label \"b\"): field coins[1].x: 2 against 2.0000002");
  EXPECT_EQ(test::FirstDumpDifference(a, shorter), "line 2: only " + a + " goes on");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tz
