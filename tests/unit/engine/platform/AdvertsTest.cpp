// The advert backends: a stand-in video reports its outcome once, from a later step, after its
// length (failing at once, closed half way, or closed by the player); a second request while
// one shows fails without touching it; the null backend fails every request.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Adverts.h"

namespace tz {
namespace {

TEST(Adverts, StandInReportsEachVideoOnceAfterItsLengthOrItsEnd) {
  struct Case {
    AdvertOutcome outcome;
    bool closeByPlayer;
    int stepsUntilReport;  // steps of 0.5 s for a 2 s video
    AdvertOutcome reported;
  } cases[] = {{AdvertOutcome::completed, false, 4, AdvertOutcome::completed},
               {AdvertOutcome::failed, false, 1, AdvertOutcome::failed},
               {AdvertOutcome::closedEarly, false, 2, AdvertOutcome::closedEarly},
               {AdvertOutcome::completed, true, 1, AdvertOutcome::closedEarly}};
  for (const Case& c : cases) {
    SCOPED_TRACE(AdvertOutcomeName(c.outcome) + std::string(c.closeByPlayer ? " closed" : ""));
    StandInAdverts ads;
    ads.outcome = c.outcome;
    ads.videoSeconds = 2.0f;
    std::vector<AdvertOutcome> got;
    ads.ShowRewardedVideo([&](AdvertOutcome o) { got.push_back(o); });
    EXPECT_TRUE(got.empty()) << "never from inside the request";
    if (c.closeByPlayer) ads.CloseVideo();
    int steps = 0;
    while (got.empty() && steps < 10) {
      ads.Step(0.5f);
      ++steps;
    }
    EXPECT_EQ(steps, c.stepsUntilReport);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], c.reported);
    for (int i = 0; i < 5; ++i) ads.Step(0.5f);
    EXPECT_EQ(got.size(), 1u) << "reported once";
    EXPECT_FALSE(ads.Showing());
  }
}

TEST(Adverts, ASecondRequestFailsAndLeavesTheVideoShowing) {
  StandInAdverts ads;
  ads.videoSeconds = 1.0f;
  std::vector<AdvertOutcome> first, second;
  ads.ShowRewardedVideo([&](AdvertOutcome o) { first.push_back(o); });
  ads.ShowRewardedVideo([&](AdvertOutcome o) { second.push_back(o); });
  ads.Step(0.25f);
  EXPECT_EQ(second, std::vector<AdvertOutcome>{AdvertOutcome::failed});
  EXPECT_TRUE(ads.Showing());
  EXPECT_TRUE(first.empty());
  ads.Step(1.0f);
  EXPECT_EQ(first, std::vector<AdvertOutcome>{AdvertOutcome::completed});
  // A cancelled request (its requester gone) never reports.
  ads.ShowRewardedVideo([&](AdvertOutcome o) { first.push_back(o); });
  ads.Cancel();
  ads.Step(5.0f);
  EXPECT_EQ(first.size(), 1u);
}

TEST(Adverts, NullBackendFailsEveryRequestAtTheNextStep) {
  NullAdverts ads;
  std::vector<AdvertOutcome> got;
  ads.ShowRewardedVideo([&](AdvertOutcome o) { got.push_back(o); });
  EXPECT_TRUE(got.empty());
  ads.Step(0.0f);
  EXPECT_EQ(got, std::vector<AdvertOutcome>{AdvertOutcome::failed});
  AdvertOutcome o;
  EXPECT_TRUE(ParseAdvertOutcome("close", o));
  EXPECT_EQ(o, AdvertOutcome::closedEarly);
  EXPECT_FALSE(ParseAdvertOutcome("maybe", o));
}

}  // namespace
}  // namespace tz
