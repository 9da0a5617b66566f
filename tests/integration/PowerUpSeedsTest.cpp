// The bot plays the main scene on several seeds at once while power-ups arrive at random
// moments: no run may sit outside the run for more than a minute with nothing for the player
// to answer (a power-up ending during the balloon's climb start once left it there for good).
// The long form, with more seeds and longer runs, is in tests/slow.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <numeric>

#include "support/PowerUpSeeds.h"

namespace tz {
namespace {

// The sanitizer build plays about ten times slower: fewer and shorter runs keep the check
// within the test's time limit there.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSeeds = 4;
constexpr double kSeconds = 100.0;
#else
constexpr int kSeeds = 8;
constexpr double kSeconds = 150.0;
#endif

TEST(PowerUpSeeds, NoRunStaysOutsideTheRunWithoutADialog) {
  std::vector<uint64_t> seeds(kSeeds);
  std::iota(seeds.begin(), seeds.end(), 1);
  const double seconds = kSeconds;
  auto reports = test::RunPowerUpSeeds(TZ_CLIENT_BIN, TZ_TEST_CONTENT_DIR, seeds, seconds,
                                       test::SeedParallelism(), 60.0);
  for (const test::SeedReport& r : reports) {
    SCOPED_TRACE("seed " + std::to_string(r.seed));
    ASSERT_TRUE(WIFEXITED(r.exitStatus) && WEXITSTATUS(r.exitStatus) == 0)
        << "wait status " << r.exitStatus << "\n"
        << r.stderrTail;
    EXPECT_GE(r.dumps, static_cast<int>(seconds) - 1);
    for (const std::string& s : r.stuck)
      ADD_FAILURE() << "seed " << r.seed << " stuck: " << s << "\nscript:\n" << r.script;
  }
}

}  // namespace
}  // namespace tz
