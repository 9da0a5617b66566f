// The menu's free keys and hoverboards as a player meets them across restarts on the local
// clock: the cooldown from the first start, a claim paid once by a watched video and its
// restart, the clock set back (counts kept, the wait restarts from now), a video that fails or
// is closed early (nothing paid), and the not-enough-keys dialog's way to a free key that the
// continue then spends.
#include <gtest/gtest.h>

#include "support/HeadlessRun.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

using nlohmann::json;

// A copy: the callers index it further, and a missing member then reads as null.
json Keys(const json& d) { return test::Field(d, "dump", "freeRewards", "keys"); }

struct Clocked {
  test::TempDir dir;
  test::RunPlace place;
  Clocked() { place.dataDir = dir.path().string(); }
  test::RunResult Run(const std::string& clock, const std::string& script, double seconds) {
    place.clock = clock;
    return test::RunHeadless(place, "main", "0 set gameGuide \"NO\"\n" + script, seconds);
  }
};

TEST(FreeRewards, CooldownsRunAcrossRestartsAndOnlyAWatchedVideoPaysOnce) {
  Clocked c;
  // First start: the cooldown (15 s) starts now, so nothing can be claimed yet.
  auto first =
      c.Run("2026-03-05T10:00:00",
            "4.5 press PanelKey\n4.7 dump open\n4.8 press ButtonViewAds\n5 dump pressed\n", 5.1);
  ASSERT_EQ(first.exitCode, 0);
  EXPECT_TRUE(Keys(first.At("open"))["open"].get<bool>());
  EXPECT_LT(Keys(first.At("open"))["fill"].get<float>(), 1.0f);
  EXPECT_EQ(Keys(first.At("open"))["status"], "Please wait!");
  EXPECT_EQ(Keys(first.At("pressed"))["claims"], 0);

  // 30 s later: available; a watched video pays one key, saved, and the wait restarts at once.
  auto claim = c.Run("2026-03-05T10:00:30",
                     "4.5 press PanelKey\n4.7 dump ready\n4.8 press ButtonViewAds\n"
                     "4.9 press ButtonViewAds\n5 dump watching\n9 dump paid\n",
                     9.1);
  ASSERT_EQ(claim.exitCode, 0);
  EXPECT_TRUE(Keys(claim.At("ready"))["allowClick"].get<bool>());
  EXPECT_EQ(Keys(claim.At("ready"))["status"], "Click view");
  auto watching = claim.At("watching");
  EXPECT_EQ(Keys(watching)["claims"], 1) << "one cooldown, one video";
  EXPECT_EQ(Keys(watching)["fill"], 0.0f);
  EXPECT_TRUE(watching["freeRewards"]["adverts"]["showing"].get<bool>());
  EXPECT_EQ(watching["Modules"]["totalKey"], 0) << "nothing before the video's end";
  auto paid = claim.At("paid");
  EXPECT_EQ(paid["Modules"]["totalKey"], 1);
  EXPECT_EQ(paid["prefs"]["SaveKey"], "1");
  EXPECT_EQ(Keys(paid)["paid"], 1);
  // The claim's moment: the local clock runs on the wall clock from its start, so a loaded
  // machine may have moved it a few seconds past 10:00:30.
  EXPECT_GE(paid["prefs"]["GetKeySecond"].get<int>(), 30);
  EXPECT_LT(paid["prefs"]["GetKeySecond"].get<int>(), 38);

  // 10 s after the claim, on a new start: still cooling down, the key kept.
  auto soon = c.Run("2026-03-05T10:00:40", "4.5 press PanelKey\n4.7 dump soon\n", 4.8);
  ASSERT_EQ(soon.exitCode, 0);
  EXPECT_EQ(soon.Get("soon", "Modules", "totalKey"), 1);
  EXPECT_FALSE(Keys(soon.At("soon"))["allowClick"].get<bool>());
  EXPECT_GT(Keys(soon.At("soon"))["secondsSince"].get<double>(), 0.0);
  EXPECT_LT(Keys(soon.At("soon"))["secondsSince"].get<double>(), 15.0);

  // The clock set back an hour: the keys stay, the wait starts again from the new now.
  auto back = c.Run("2026-03-05T09:00:35", "4.5 press PanelKey\n4.7 dump back\n", 4.8);
  ASSERT_EQ(back.exitCode, 0);
  auto b = back.At("back");
  EXPECT_EQ(b["Modules"]["totalKey"], 1);
  EXPECT_EQ(b["prefs"]["SaveKey"], "1");
  EXPECT_EQ(b["prefs"]["GetKeyHour"], 9);
  EXPECT_FALSE(Keys(b)["allowClick"].get<bool>());
  EXPECT_TRUE(Keys(b)["open"].get<bool>());

  // A video that fails pays nothing, and the wait has restarted all the same.
  auto failed = c.Run("2026-03-05T09:01:00",
                      "4.0 call @FreeRewards.ADSController.SetStandInOutcome \"failed\"\n"
                      "4.5 press PanelKey\n4.7 press ButtonViewAds\n5.5 dump failed\n",
                      5.6);
  ASSERT_EQ(failed.exitCode, 0);
  auto f = failed.At("failed");
  EXPECT_EQ(f["freeRewards"]["adverts"]["lastOutcome"], "failed");
  EXPECT_EQ(Keys(f)["claims"], 1);
  EXPECT_EQ(Keys(f)["paid"], 0);
  EXPECT_EQ(f["Modules"]["totalKey"], 1);
  EXPECT_EQ(f["prefs"]["GetKeyMinute"], 1);

  // A video the player closes early (its close button) pays nothing either.
  auto closed = c.Run("2026-03-05T09:01:30",
                      "4.5 press PanelKey\n4.7 press ButtonViewAds\n5.5 dump showing\n"
                      "5.6 press ButtonCloseVideo\n9 dump closed\n",
                      9.1);
  ASSERT_EQ(closed.exitCode, 0);
  EXPECT_TRUE(closed.Get("showing", "freeRewards", "adverts", "showing").get<bool>());
  auto cl = closed.At("closed");
  EXPECT_EQ(cl["freeRewards"]["adverts"]["lastOutcome"], "closedEarly");
  EXPECT_EQ(Keys(cl)["paid"], 0);
  EXPECT_EQ(cl["Modules"]["totalKey"], 1);
  EXPECT_FALSE(cl["freeRewards"]["adverts"]["showing"].get<bool>());

  // The hoverboards' twin, whose moment is still the first start's: a watched video adds 1 or
  // 2 boards (5 owned at the first start).
  auto skis = c.Run("2026-03-05T10:01:00",
                    "4.5 press PanelSkis\n4.7 press ButtonViewAds\n9 dump skis\n", 9.1);
  ASSERT_EQ(skis.exitCode, 0);
  int boards = skis.Get("skis", "Modules", "totalSkis");
  EXPECT_GE(boards, 6);
  EXPECT_LE(boards, 7);
  EXPECT_EQ(skis.Get("skis", "prefs", "SaveSkis"), std::to_string(boards));
  EXPECT_EQ(skis.Get("skis", "Modules", "totalKey"), 1);
}

TEST(FreeRewards, TheNotEnoughKeysDialogLeadsToAFreeKeyThatPaysTheContinue) {
  Clocked c;
  // The first start stores the free rewards' moments; a minute later the free key is ready.
  ASSERT_EQ(c.Run("2026-03-05T10:00:00", "", 0.1).exitCode, 0);
  auto run =
      c.Run("2026-03-05T10:01:00",
            "0 set totalKey 0\n0 set bonusFirst 1\n"
            "3.6 press ClickPlayGame\n7 call hero.ColliderWithBarrier TypeFalling.front\n"
            "8.5 press ButtonSaveMeClick\n8.7 dump short\n"
            "8.8 press ButtonFreeKeys\n9.0 dump freeDialog\n9.1 press ButtonViewAds\n"
            "13 dump gotKey\n13.1 press ButtonClose\n13.5 press ButtonApply\n14 dump reborn\n",
            14.2);
  ASSERT_EQ(run.exitCode, 0);
  auto shortOf = run.At("short");
  bool keysDialog = false;
  for (const json& d : shortOf["dialogs"]) keysDialog |= d["name"] == "mesNotEnoughKey";
  EXPECT_TRUE(keysDialog) << shortOf["dialogs"].dump();
  EXPECT_TRUE(Keys(run.At("freeDialog"))["open"].get<bool>());
  auto got = run.At("gotKey");
  EXPECT_EQ(got["Modules"]["totalKey"], 1);
  bool keysShown = false;
  for (const json& d : got["dialogs"])
    if (d["name"] == "mesNotEnoughKey") keysShown = d["keys"] == "1";
  EXPECT_TRUE(keysShown) << "the keys dialog shows the new key: " << got["dialogs"].dump();
  auto reborn = run.At("reborn");
  EXPECT_EQ(reborn["Modules"]["statusGame"], 2) << "the continue was paid";
  EXPECT_EQ(reborn["Modules"]["totalKey"], 0);
}

}  // namespace
}  // namespace tz
