// The long form of the power-up check (tests/integration/PowerUpSeedsTest.cpp): 32 seeds of
// fifteen minutes each, power-ups at random moments, played by the bot; no run may sit
// outside the run for more than a minute with nothing for the player to answer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <numeric>

#include "support/PowerUpSeeds.h"

namespace tz {
namespace {

// The sanitizer build plays about ten times slower: there 8 seeds of five minutes.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSeeds = 8;
constexpr double kSeconds = 5 * 60.0;
#else
constexpr int kSeeds = 32;
constexpr double kSeconds = 15 * 60.0;
#endif

TEST(PowerUpSeedsSoak, ThirtyTwoSeedsOfFifteenMinutes) {
  std::vector<uint64_t> seeds(kSeeds);
  std::iota(seeds.begin(), seeds.end(), 101);
  const double seconds = kSeconds;
  auto reports = test::RunPowerUpSeeds(TZ_CLIENT_BIN, TZ_TEST_CONTENT_DIR, seeds, seconds,
                                       test::SeedParallelism(), 60.0);
  for (const test::SeedReport& r : reports) {
    SCOPED_TRACE("seed " + std::to_string(r.seed));
    ASSERT_TRUE(WIFEXITED(r.exitStatus) && WEXITSTATUS(r.exitStatus) == 0)
        << "wait status " << r.exitStatus << "\n"
        << r.stderrTail;
    EXPECT_GE(r.dumps, static_cast<int>(seconds) - 1);
    for (const std::string& s : r.stuck) ADD_FAILURE() << "seed " << r.seed << " stuck: " << s;
  }
}

}  // namespace
}  // namespace tz
