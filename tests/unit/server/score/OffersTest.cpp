/*
 * Loads the authored offers list and small JSON texts through Offers, and checks the records
 * handed out by day number and the texts refused.
 */
#include <gtest/gtest.h>

#include "server/score/Offers.h"

namespace tz::score {

TEST(Offers, TheAuthoredListGivesRecordsTheGameTakesOnePerDay) {
  std::string error;
  auto offers = Offers::Load(std::string(TZ_TEST_CONTENT_DIR) + "/offers/offers.json", error);
  ASSERT_TRUE(offers) << error;
  // With a single mission, the comparison of two neighbouring days at the end could not hold.
  ASSERT_GT(offers->missionCount(), 1u);
  for (int64_t day = 20000; day < 20000 + 10; ++day) {
    std::string m = offers->MissionFor(day), c = offers->ChallengeFor(day);
    // Five separators make six parts in a mission record, one more than in a challenge record.
    EXPECT_EQ(std::count(m.begin(), m.end(), ';'), 5) << m;
    EXPECT_EQ(std::count(c.begin(), c.end(), ';'), 4) << c;
    EXPECT_EQ(offers->MissionFor(day), m) << "same day, same offer";
  }
  EXPECT_NE(offers->MissionFor(20000), offers->MissionFor(20001)) << "a new day, a new offer";
}

TEST(Offers, RefusesRecordsTheGameCannotUse) {
  std::string error;
  const char* bad[] = {
      R"({"missions":[{"id":"M;1","version":1,"item":0,"count":3,"rewardKind":0,"rewardAmount":1}]})",
      R"({"missions":[{"id":"M1","version":1,"item":0,"count":3,"rewardKind":5,"rewardAmount":1}]})",
      R"({"challenges":[{"id":"C1","version":1,"word":"tram","rewardKind":0,"rewardMin":1,"rewardMax":2}]})",
      R"({"challenges":[{"id":"C1","version":1,"word":"TRAM","rewardKind":0,"rewardMin":3,"rewardMax":2}]})",
      "not json",
  };
  for (const char* text : bad) EXPECT_FALSE(Offers::FromJson(text, error)) << text;
  // An empty object is valid input without offers: it loads, and the mission for a day is then the
  // empty string.
  auto empty = Offers::FromJson("{}", error);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->MissionFor(1), "");
}

}  // namespace tz::score
