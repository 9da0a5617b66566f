// The checked reads of a run's dumps: a present path gives its value, a missing dump, member
// or list item fails the test with the label and the path instead of reading past the end.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/HeadlessRun.h"

namespace tz::test {
namespace {

RunResult TwoDumps() {
  RunResult r;
  r.dumps.push_back(nlohmann::json::parse(R"({"label": "run", "Modules": {"statusGame": 1}})"));
  r.dumps.push_back(nlohmann::json::parse(
      R"({"label": "run", "Modules": {"statusGame": 2}, "dialogs": [{"texts": ["a", "b"]}]})"));
  return r;
}

TEST(DumpReads, APresentPathGivesItsValueFromTheLastDumpOfTheLabel) {
  const RunResult r = TwoDumps();
  EXPECT_EQ(r.Get("run", "Modules", "statusGame"), 2);
  EXPECT_EQ(r.Get("run", "dialogs", 0, "texts", 1), "b");
  EXPECT_EQ(Field(r.At("run"), "dump", "Modules"), (nlohmann::json{{"statusGame", 2}}));
}

TEST(DumpReads, AMissingStepFailsTheTestNamingTheLabelAndThePath) {
  const RunResult r = TwoDumps();
  EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(r.Get("run", "Modules", "coinPlayer").is_null()),
                          "dump \"run\" has no Modules.coinPlayer");
  EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(r.Get("run", "dialogs", 1, "texts").is_null()),
                          "dump \"run\" has no dialogs[1]");
  EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(r.Get("run", "dialogs", 0, "texts", -1).is_null()),
                          "has no dialogs[0].texts[-1]");
  EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(r.Get("run", "Modules", "statusGame", "x").is_null()),
                          "has no Modules.statusGame.x");
  EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(r.Get("crash", "Modules").is_null()),
                          "no dump labelled \"crash\"");
  EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(Field(r.At("run"), "the run", "hero").is_null()),
                          "the run has no hero");
}

}  // namespace
}  // namespace tz::test
