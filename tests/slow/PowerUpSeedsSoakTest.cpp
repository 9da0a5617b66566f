// The long form of the power-up check (tests/integration/PowerUpSeedsTest.cpp): 32 seeds of
// fifteen minutes each, power-ups at random moments, played by the bot; no run may sit
// outside the run for more than a minute with nothing for the player to answer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <numeric>

#include "support/PowerUpSeedChecks.h"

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
  test::ExpectNoSeedStuck(101, kSeeds, kSeconds, false);
}

}  // namespace
}  // namespace tz
