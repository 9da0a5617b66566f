// The shop through the main scene as a player meets it: the menu's shop button, an upgrade
// bought twice at its doubling price, a third refused for want of coins, a mystery box paid
// for and the game closed before it was opened; after a restart the levels are kept, the paid
// box opens without a second payment and leads back to the shop, and the next run's magnet
// lasts longer than the longest a level-0 magnet can.
#include <gtest/gtest.h>

#include "support/HeadlessRun.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

using nlohmann::json;

const json* Row(const json& d, const char* list, int code) {
  for (const json& x : test::Field(d, "dump", "pageInfo", list))
    if (x["code"] == code) return &x;
  return nullptr;
}

TEST(Shop, UpgradesDoubleRefusalsChangeNothingAndAPaidBoxSurvivesARestart) {
  test::TempDir dir;
  test::RunPlace place;
  place.dataDir = dir.path().string();
  auto first =
      test::RunHeadless(place, "main",
                        "0 set gameGuide \"NO\"\n0 set totalCoin 2700\n"
                        "4.5 press ButtonShopClick\n4.6 dump shop\n"
                        "4.7 press ButtonTabUpgrades\n4.8 press UpgradeMagnet\n4.9 dump u1\n"
                        "5.0 press UpgradeMagnet\n5.1 dump u2\n"
                        "5.2 press UpgradeMagnet\n5.3 dump refused\n6.5 dump restored\n"
                        "6.6 press ButtonTabBuy\n6.7 press BuyChestBox\n6.8 dump box\n",
                        7.0);
  ASSERT_EQ(first.exitCode, 0);
  auto shop = first.At("shop");
  EXPECT_EQ(shop["page"], "containShopItem");
  EXPECT_EQ(shop["pageInfo"]["coins"], 2700);
  ASSERT_TRUE(Row(shop, "items", 3));
  EXPECT_EQ((*Row(shop, "items", 3))["line"], "Use right after purchase");
  struct Step {
    const char* label;
    int level, price, coins;
    const char* note;
  } steps[] = {{"shop", 0, 500, 2700, ""},
               {"u1", 1, 1000, 2200, ""},
               {"u2", 2, 2000, 1200, ""},
               {"refused", 2, 2000, 1200, "Not enough coin"},
               {"restored", 2, 2000, 1200, ""}};
  for (const Step& s : steps) {
    auto d = first.At(s.label);
    const json* up = Row(d, "upgrades", 2);
    ASSERT_TRUE(up) << s.label;
    EXPECT_EQ((*up)["level"], s.level) << s.label;
    EXPECT_EQ((*up)["price"], s.price) << s.label;
    EXPECT_NEAR((*up)["fill"].get<float>(), s.level / 10.0f, 1e-5f) << s.label;
    EXPECT_EQ((*up)["note"], s.note) << s.label;
    EXPECT_EQ(d["Modules"]["totalCoin"], s.coins) << s.label;
    EXPECT_EQ(d["Modules"]["levelUpgradeMagnet"], s.level) << s.label;
  }
  auto box = first.At("box");
  EXPECT_EQ(box["page"], "containOpenBox");
  EXPECT_EQ(box["Modules"]["totalCoin"], 200) << "paid before the box page opens";
  EXPECT_EQ(box["pageInfo"]["paidBoxes"], 1);

  // The game was closed before the tap. A restart: the box is still there and is not paid
  // for twice; its prize is paid and saved, and the page leads back to the shop.
  auto second = test::RunHeadless(place, "main",
                                  "0 set gameGuide \"NO\"\n"
                                  "4.5 press ButtonShopClick\n4.6 dump shop\n"
                                  "4.7 press BuyChestBox\n4.8 dump box\n"
                                  "4.9 press TapOpenBox\n5.1 press TapOpenBox\n5.2 dump opening\n"
                                  "6.0 dump opened\n6.1 press TapOpenBox\n6.2 dump back\n"
                                  "6.3 press ButtonGoHome\n6.4 press ClickPlayGame\n"
                                  "11 call hero.RunFunctionItem TypeItems.magnet 0 false\n"
                                  "11.2 dump magnet\n",
                                  11.5);
  ASSERT_EQ(second.exitCode, 0);
  auto shop2 = second.At("shop");
  EXPECT_EQ(shop2["Modules"]["levelUpgradeMagnet"], 2);
  EXPECT_EQ(shop2["Modules"]["totalCoin"], 200);
  EXPECT_EQ((*Row(shop2, "items", 3))["line"], "Total: 1") << "the waiting box shows";
  auto box2 = second.At("box");
  EXPECT_EQ(box2["page"], "containOpenBox");
  EXPECT_EQ(box2["Modules"]["totalCoin"], 200) << "no second payment";
  EXPECT_FALSE(second.Get("opening", "pageInfo", "allowTap").get<bool>())
      << "a tap within the opening second is ignored";
  auto opened = second.At("opened");
  EXPECT_TRUE(opened["pageInfo"]["openDone"].get<bool>());
  EXPECT_EQ(opened["pageInfo"]["paidBoxes"], 0);
  int kind = opened["pageInfo"]["prizeKind"];
  ASSERT_GE(kind, 0);
  ASSERT_LE(kind, 4);
  EXPECT_FALSE(opened["pageInfo"]["prize"].get<std::string>().empty());
  EXPECT_EQ(second.Get("back", "page"), "containShopItem");
  auto magnet = second.At("magnet");
  ASSERT_EQ(magnet["Modules"]["statusGame"], 2);
  bool found = false;
  for (const json& p : magnet["panels"])
    if (p["kind"] == 3) {  // TypeItems::magnet
      found = true;
      // Level 2: 11 to 16 s; a level-0 magnet lasts at most 10 s (500 steps of 0.02 s).
      EXPECT_GE(p["totalTime"].get<int>(), 550);
    }
  EXPECT_TRUE(found) << magnet["panels"].dump();

  // A third start: the opened box is gone for good.
  auto third = test::RunHeadless(
      place, "main", "0 set gameGuide \"NO\"\n4.5 press ButtonShopClick\n4.6 dump s\n", 4.8);
  ASSERT_EQ(third.exitCode, 0);
  EXPECT_EQ((*Row(third.At("s"), "items", 3))["line"], "Use right after purchase");
}

TEST(Shop, AConsumableStopsAtItsCapAndTheCoinTestComesFirst) {
  auto r = test::RunHeadless("main",
                             "0 set gameGuide \"NO\"\n0 set totalCoin 700\n0 set totalSkis 9998\n"
                             "4.5 press ButtonShopClick\n4.6 press BuyHoverboard\n4.7 dump last\n"
                             "4.8 press BuyHoverboard\n4.9 dump cap\n6.0 dump back\n"
                             "6.1 set totalCoin 100\n6.2 press BuyHoverboard\n6.3 dump short\n",
                             6.5);
  ASSERT_EQ(r.exitCode, 0);
  struct Step {
    const char* label;
    int count, coins;
    const char* line;
  } steps[] = {{"last", 9999, 400, "Total: 9999"},
               {"cap", 9999, 400, "Maximum number"},
               {"back", 9999, 400, "Total: 9999"},
               {"short", 9999, 100, "Not enough coin"}};
  for (const Step& s : steps) {
    auto d = r.At(s.label);
    const json* row = Row(d, "items", 2);
    ASSERT_TRUE(row) << s.label;
    EXPECT_EQ((*row)["count"], s.count) << s.label;
    EXPECT_EQ((*row)["line"], s.line) << s.label;
    EXPECT_EQ(d["Modules"]["totalCoin"], s.coins) << s.label;
  }
}

}  // namespace
}  // namespace tz
