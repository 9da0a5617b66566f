// A writer process killed with SIGKILL at random moments never leaves a mixed or empty store.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <sstream>
#include <thread>

#include "engine/platform/Preferences.h"
#include "tests/support/PrefsWriter.h"
#include "unit/engine/platform/ChildProcess.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

// The generation the store holds, after checking that every key belongs to it. Generation 0
// is the empty store (before the first flush). -1 when the store is mixed or malformed.
int ConsistentGeneration(const Preferences& prefs, std::string& why) {
  if (prefs.Values().empty()) return 0;
  int gen = prefs.GetInt("gen", -1);
  if (gen <= 0) {
    why = "no generation number";
    return -1;
  }
  if (prefs.Values().size() != 1 + 2 * test::kWriterKeys) {
    why = "wrong number of keys: " + std::to_string(prefs.Values().size());
    return -1;
  }
  for (int i = 0; i < test::kWriterKeys; ++i) {
    std::string n = std::to_string(i);
    if (prefs.GetInt("num" + n, -1) != gen ||
        prefs.GetString("text" + n) != test::WriterText(gen, i)) {
      why = "key " + n + " is not from generation " + std::to_string(gen);
      return -1;
    }
  }
  return gen;
}

// The last generation the child reported as flushed (complete lines only), or -1.
int LastReported(const std::string& out) {
  int last = -1;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (in.eof()) break;  // a line cut by the kill has no line end
    last = std::stoi(line);
  }
  return last;
}

// Each round starts a writer that continues from the stored generation g0, kills it after a
// random delay (counted from its start in even rounds, so some kills hit the start-up, and
// from its first flush in odd rounds, so every odd round kills a busy writer), and opens the
// store. Every flush writes one whole generation, so the store must
// hold exactly one generation g, and every key must carry it. The writer reports a generation
// only after its flush returned, so with r the last reported one (g0 when none):
// r <= g <= r + 1 (r + 1 when the kill came after the flush of r + 1 but before its report).
TEST(PreferencesDurability, KilledWriterLeavesOldOrNewGeneration) {
  test::TempDir dir;
  const unsigned seed =
      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 30000);

  int stored = 0;
  int roundsThatWrote = 0;
  const auto started = std::chrono::steady_clock::now();
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    test::ChildProcess writer({TZ_PREFS_WRITER_BIN, "write", dir.path().string()});
    ASSERT_TRUE(writer.Started());
    if (round % 2 == 1) writer.WaitForLine();
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    writer.Kill();
    std::string out = writer.ReadAll();
    int status = writer.Wait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped on its own: " << out;

    int reported = LastReported(out);
    int low = reported >= 0 ? reported : stored;
    if (reported >= 0) {
      ASSERT_GT(reported, stored) << "the writer did not continue from the stored generation";
      ++roundsThatWrote;
    }

    Preferences prefs;
    ASSERT_EQ(prefs.Open(dir.path()), "") << "the lock was not released by the kill";
    ASSERT_TRUE(prefs.MovedAside().empty()) << "the store was damaged";
    std::string why;
    int gen = ConsistentGeneration(prefs, why);
    ASSERT_GE(gen, 0) << why;
    ASSERT_GE(gen, low);
    ASSERT_LE(gen, low + 1);
    stored = gen;
  }
  // The kills must have hit a writer that was busy writing, not only starting up.
  EXPECT_GE(roundsThatWrote, 25);
  EXPECT_GE(stored, 25);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

}  // namespace
}  // namespace tz
