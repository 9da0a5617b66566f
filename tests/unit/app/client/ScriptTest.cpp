// Script numbers: every time and tap place is parsed once, finite and in range, or the line is
// refused with its number; values for fields and calls that do not fit their type are refused
// by the run, which stops with exit code 2 instead of aborting or running on with NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/Script.h"
#include "support/HeadlessRun.h"

namespace tz {
namespace {

TEST(Script, NumbersAreFiniteAndInRangeOrTheLineIsRefused) {
  struct Case {
    const char* text;
    const char* refusal;  // empty: accepted
  } cases[] = {
      {"0.5 tap 240 400\n", ""},
      {"1e2 dump\n", ""},
      {"2 tap -3.5 1e3\n", ""},
      {"# note\n1 tap 1e39 1\n", "line 2: tap takes finite numbers, not '1e39'"},
      {"1 tap 10 nan\n", "not 'nan'"},
      {"1 tap 0x10 5\n", "not '0x10'"},
      {"1 tap 10 5x\n", "not '5x'"},
      {"nan dump\n", "line 1: a line starts with its time in seconds (0 to 31536000), not 'nan'"},
      {"1e999 dump\n", "not '1e999'"},
      {"inf dump\n", "not 'inf'"},
      {"-1 dump\n", "not '-1'"},
      {"1e300 dump\n", "not '1e300'"},
      {"1 drag 240 400 180 400\n", ""},
      {"1 drag 240 400 180 400 0.2\n", ""},
      {"1 drag 240 400 180\n", "drag takes X1 Y1 X2 Y2 [SECONDS]"},
      {"1 drag 240 400 180 nan\n", "drag takes finite numbers, not 'nan'"},
      {"1 drag 240 400 180 400 -1\n", "a drag lasts 0 to 60 seconds, not '-1'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<client::ScriptCommand> out;
    std::string error;
    bool ok = client::ParseScript(c.text, out, &error);
    if (std::string(c.refusal).empty()) {
      EXPECT_TRUE(ok) << error;
      continue;
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
  }
  std::vector<client::ScriptCommand> out;
  ASSERT_TRUE(client::ParseScript("0.5 tap 240.5 -12\n", out, nullptr));
  EXPECT_FLOAT_EQ(out[0].x, 240.5f);
  EXPECT_FLOAT_EQ(out[0].y, -12.0f);
  ASSERT_TRUE(client::ParseScript("1 drag 1 2 3 4 0.5\n", out, nullptr));
  EXPECT_EQ(out[1].x2, 3.0f);
  EXPECT_EQ(out[1].y2, 4.0f);
  EXPECT_EQ(out[1].seconds, 0.5);
}

TEST(Script, TheRunStopsWithCodeTwoOnNumbersThatDoNotFit) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"0.1 tap 1e39 1\n", "not '1e39'"},
      {"nan dump\n", "not 'nan'"},
      {"0.1 set hero.speedMoveLeftRight 1e308\n", "does not fit hero.speedMoveLeftRight"},
      {"0.1 set hero.moveLeftRight 1e999\n", "does not fit hero.moveLeftRight"},
      {"0.1 set timeUseMagnet [1e308,1]\n", "timeUseMagnet"},
      {"0.1 call hero.MoveLeft 1e400\n", "argument 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ::testing::internal::CaptureStderr();
    auto r = test::RunHeadless("flat", std::string(c.script) + "0.3 dump late\n", 0.5);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_TRUE(r.At("late").is_null()) << "the run stops at the refused line";
  }
  // A number that fits is taken, and the hero's place stays a number.
  auto r = test::RunHeadless(
      "flat", "0.1 set hero.speedMoveLeftRight 3e38\n0.2 swipe left\n0.5 dump d\n", 0.6);
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_TRUE(std::isfinite(r.Get("d", "hero", "x").get<double>()));
}

}  // namespace
}  // namespace tz
