// The check both power-up seed tests make: seeds first..first+count-1 each play `seconds` of
// the main scene with the bot and random power-ups, exit cleanly, dump every second, and never
// sit outside the run for more than a minute with nothing for the player to answer.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <numeric>
#include <string>
#include <vector>

#include "support/PowerUpSeeds.h"

namespace tz::test {

// `withScript`: a stuck seed's failure also prints the script it played (short runs only; a
// long run's script is too long to read in a log).
inline void ExpectNoSeedStuck(uint64_t first, int count, double seconds, bool withScript) {
  std::vector<uint64_t> seeds(count);
  std::iota(seeds.begin(), seeds.end(), first);
  auto reports =
      RunPowerUpSeeds(TZ_CLIENT_BIN, TZ_TEST_CONTENT_DIR, seeds, seconds, SeedParallelism(), 60.0);
  for (const SeedReport& r : reports) {
    SCOPED_TRACE("seed " + std::to_string(r.seed));
    ASSERT_TRUE(WIFEXITED(r.exitStatus) && WEXITSTATUS(r.exitStatus) == 0)
        << "wait status " << r.exitStatus << "\n"
        << r.stderrTail;
    EXPECT_GE(r.dumps, static_cast<int>(seconds) - 1);
    for (const std::string& s : r.stuck)
      ADD_FAILURE() << "seed " << r.seed << " stuck: " << s
                    << (withScript ? "\nscript:\n" + r.script : std::string());
  }
}

}  // namespace tz::test
