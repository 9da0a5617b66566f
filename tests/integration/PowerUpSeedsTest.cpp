// The bot plays the main scene on several seeds at once while power-ups arrive at random
// moments: no run may sit outside the run for more than a minute with nothing for the player
// to answer (a power-up ending during the balloon's climb start once left it there for good).
// The long form, with more seeds and longer runs, is in tests/slow.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <numeric>

#include "support/PowerUpSeedChecks.h"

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
  test::ExpectNoSeedStuck(1, kSeeds, kSeconds, true);
}

}  // namespace
}  // namespace tz
