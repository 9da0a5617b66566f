/*
 * Steps a World at 60 frames a second and checks when the rewarded-video callback fires and with
 * which verdict. Each case installs a backend on a fresh World, asks for one video and steps until
 * the callback has counted a call. The backend's video length and outcome, or an early close,
 * decide the frame and the verdict.
 */
#include <gtest/gtest.h>

#include "engine/platform/Adverts.h"

namespace tz {

TEST(Adverts, TheStandInPaysAfterItsVideoAndTheNullBackendNever) {
  struct Case {
    const char* name;
    std::unique_ptr<AdvertBackend> (*make)();
    int framesToEnd;  // 60 frames a second
    bool watched;
  } cases[] = {
      {"stand-in", [] { return MakeStandInAdvertBackend(1.0); }, 61, true},
      {"null", [] { return MakeNullAdvertBackend(); }, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Adverts& ads = Adverts::Install(world, c.make());
    int calls = 0;
    // Starts as the opposite of the expected verdict, so a callback that passed the wrong value
    // cannot go unnoticed.
    bool got = !c.watched;
    ASSERT_TRUE(ads.ShowRewardedVideo([&](bool w) {
      ++calls;
      got = w;
    }));
    EXPECT_FALSE(ads.ShowRewardedVideo([&](bool) { ++calls; })) << "one video at a time";
    EXPECT_EQ(calls, 0) << "never from inside the request";
    int frames = 0;
    // The cap of 600 frames, 10 s of world time, turns a lost callback into a failed count instead
    // of an endless loop.
    while (calls == 0 && frames < 600) {
      world.Step(1.0f / 60.0f);
      ++frames;
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, c.watched);
    // One second is 60 steps of 1/60 s; with 61 expected, 59 to 63 pass.
    EXPECT_NEAR(frames, c.framesToEnd, 2);
    EXPECT_FALSE(ads.rewardedPlaying());
    for (int i = 0; i < 120; ++i) world.Step(1.0f / 60.0f);
    EXPECT_EQ(calls, 1) << "exactly once";
  }
}

TEST(Adverts, AStandInThatFailsOrIsClosedEarlyEndsUnwatched) {
  struct Case {
    const char* name;
    AdvertOutcome outcome;
    bool closeAtOnce;  // the player's close button right after the request
    // Leaving half way through 60 frames is expected at about frame 31.
    int framesToEnd;   // 60 frames a second, a 1 s video
  } cases[] = {{"fails", AdvertOutcome::failed, false, 1},
               {"left half way", AdvertOutcome::closedEarly, false, 31},
               {"closed by the player", AdvertOutcome::completed, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Adverts& ads = Adverts::Install(world, MakeStandInAdvertBackend(1.0, c.outcome));
    int calls = 0;
    bool got = true;
    ASSERT_TRUE(ads.ShowRewardedVideo([&](bool w) {
      ++calls;
      got = w;
    }));
    if (c.closeAtOnce) ads.CloseRewardedVideo();
    int frames = 0;
    while (calls == 0 && frames < 600) {
      world.Step(1.0f / 60.0f);
      ++frames;
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got);
    EXPECT_NEAR(frames, c.framesToEnd, 2);
  }
  AdvertOutcome o;
  EXPECT_TRUE(ParseAdvertOutcome("close", o));
  EXPECT_EQ(o, AdvertOutcome::closedEarly);
  EXPECT_FALSE(ParseAdvertOutcome("maybe", o));
}

}  // namespace tz
