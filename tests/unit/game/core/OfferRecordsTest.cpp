// The mission and challenge records as the score service sends them: a record is taken only
// whole; every field that would break the game later (a sign, a number out of range, an index
// the resource lists lack, an empty word, an empty reward range, a character the saved
// progress cannot keep) refuses it.
#include <gtest/gtest.h>

#include "game/core/OfferRecords.h"

namespace tz {
namespace {

OfferLimits Limits() {
  OfferLimits l;
  l.missionKinds = 3;
  l.rewardKinds = 5;
  l.letters = {"A", "B", "M", "O", "R", "T", "Z"};
  return l;
}

TEST(OfferRecords, WholeNumbersArePlainDigitsThatFitAnInt) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {{"0", 0},
               {"42", 42},
               {"007", 7},
               {"2147483647", 2147483647},
               {"2147483648", std::nullopt},
               {"99999999999", std::nullopt},
               {"-1", std::nullopt},
               {"+1", std::nullopt},
               {"", std::nullopt},
               {"1 ", std::nullopt},
               {"1e3", std::nullopt},
               {"0x10", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseWholeNumber(c.text), c.value) << c.text;
}

TEST(OfferRecords, AMissionIsTakenOnlyWhole) {
  auto m = ParseMissionRecord("M01;1;2;10;4;3", Limits());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->item, 2);
  EXPECT_EQ(m->count, 10);
  EXPECT_EQ(m->kind, 4);
  EXPECT_EQ(m->amount, 3);
  EXPECT_TRUE(ParseMissionRecord("M01;1;0;1;0;0", Limits())) << "a reward of 0 is a reward";

  const char* refused[] = {
      "M01;1;2;10;4",              // 5 fields
      "M01;1;2;10;4;3;9",          // 7 fields
      "M01;1;2;10;0;-100",         // a negative reward would take coins or keys away
      "M01;1;-1;10;0;100",         // a negative item index
      "M01;1;3;10;0;100",          // no mission item 3
      "M01;1;0;10;5;100",          // no reward kind 5
      "M01;1;0;0;0;100",           // a count of 0 can never be reached
      "M01;1;0;-10;0;100",         // nor a negative one
      "M01;1;0;10;0;",             // an empty amount
      "M01;1;0;10;0;1x",           // not a number
      "M01;1;0;10;0;99999999999",  // beyond an int
      "M01 ;1;0;10;0;100",         // a space the saved progress cannot keep
      "",
      "null",
  };
  for (const char* r : refused) {
    std::string why;
    EXPECT_FALSE(ParseMissionRecord(r, Limits(), &why)) << r;
    EXPECT_FALSE(why.empty()) << r;
  }
  // Fewer reward icons than kinds: the kinds without an icon are refused too.
  OfferLimits few = Limits();
  few.rewardKinds = 2;
  EXPECT_TRUE(ParseMissionRecord("M01;1;0;10;1;1", few));
  EXPECT_FALSE(ParseMissionRecord("M01;1;0;10;2;1", few));
}

TEST(OfferRecords, AChallengeIsTakenOnlyWhole) {
  auto c = ParseChallengeRecord("C01;1;TRAM;1;2,5", Limits());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->letters, (std::vector<std::string>{"T", "R", "A", "M"}));
  EXPECT_EQ(c->kind, 1);
  EXPECT_EQ(c->min, 2);
  EXPECT_EQ(c->max, 5);

  const char* refused[] = {
      "C01;1;TRAM;1",        // 4 fields
      "C01;1;TRAM;1;2,5;x",  // 6 fields
      "C01;1;;1;2,5",        // an empty word
      "C01;1;TRAM;1;5,5",    // min = max: nothing to draw
      "C01;1;TRAM;1;6,5",    // min > max
      "C01;1;TRAM;1;-2,5",   // a negative reward
      "C01;1;TRAM;1;2",      // no range
      "C01;1;TRAM;1;2,5,7",  // three numbers
      "C01;1;TRAM;9;2,5",    // no reward kind 9
      "C01;1;TRAM;-1;2,5",
      "C01;1;TRAP;1;2,5",  // no P on the track: the word could never be finished
      "C01;1;tram;1;2,5",  // lower case letters have no token either
  };
  for (const char* r : refused) {
    std::string why;
    EXPECT_FALSE(ParseChallengeRecord(r, Limits(), &why)) << r;
    EXPECT_FALSE(why.empty()) << r;
  }
}

}  // namespace
}  // namespace tz
