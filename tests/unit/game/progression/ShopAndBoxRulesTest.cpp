// The shop's upgrade prices and the power-up time they buy, the mystery box's odds, coin
// rounding and caps, and the paid box kept in a real preference file across a restart.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Random.h"
#include "engine/platform/Preferences.h"
#include "game/core/Modules.h"
#include "game/core/SaveLoadData.h"
#include "game/progression/MysteryBoxPrize.h"
#include "game/progression/PaidMysteryBoxes.h"
#include "game/progression/ShopRules.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

// The price is 500 doubled once per level: level 3 gives 500 * 8 = 4000 and level 9 gives 500 *
// 512 = 256000, where it stays for higher levels.
TEST(ShopRules, UpgradePriceDoublesPerLevelAndStopsAtTheCap) {
  struct Case {
    int level;
    float price;
  } cases[] = {{0, 500},    {1, 1000},    {3, 4000},   {8, 128000},
               {9, 256000}, {10, 256000}, {40, 256000}};
  for (const Case& c : cases) EXPECT_EQ(ShopRules::UpgradePrice(c.level), c.price) << c.level;
}

TEST(ShopRules, EachLevelAddsThreeSecondsToBothEndsOfTheDuration) {
  // The levels are static, so they are reset before and after to keep tests independent.
  Modules::ResetStatics();
  Modules::levelUpgradeRocket = 4;
  Vec2 at4 = Modules::GetTimeItemUse(TypeItems::jetpack);
  // Level 4 adds 4 * 3 = 12 seconds, measured against the base range rather than fixed numbers, so
  // retuning the base does not break the test.
  EXPECT_FLOAT_EQ(at4.x, Modules::timeUseRocket.x + 12.0f);
  EXPECT_FLOAT_EQ(at4.y, Modules::timeUseRocket.y + 12.0f);
  *ShopRules::LevelOf(0) += 1;  // the jetpack row's level field
  Vec2 at5 = Modules::GetTimeItemUse(TypeItems::jetpack);
  EXPECT_FLOAT_EQ(at5.x - at4.x, 3.0f);
  EXPECT_FLOAT_EQ(at5.y - at4.y, 3.0f);
  Modules::ResetStatics();
}

TEST(MysteryBoxPrize, KindBoundariesAndCoinRounding) {
  // The kinds cover 0-39, 40-59, 60-74, 75-89 and 90-99. Draws outside are pulled to the nearest
  // end, so -5 counts as the first kind and 150 as the last.
  std::pair<int, int> kinds[] = {{0, 0},  {39, 0}, {40, 1}, {59, 1}, {60, 2}, {74, 2},
                                 {75, 3}, {89, 3}, {90, 4}, {99, 4}, {-5, 0}, {150, 4}};
  for (auto [r, kind] : kinds) EXPECT_EQ(MysteryBoxPrize::KindOf(r), kind) << r;
  // Amounts go to the nearest hundred, and exact halves go to the even hundred: 250 pays 200 but
  // 350 pays 400. 49 would round to nothing, yet pays the minimum of 100.
  std::pair<int, int> coins[] = {{49, 100},  {149, 100}, {151, 200},
                                 {250, 200}, {350, 400}, {1450, 1400}};
  for (auto [drawn, paid] : coins) EXPECT_EQ(MysteryBoxPrize::CoinAmount(drawn), paid) << drawn;
}

TEST(MysteryBoxPrize, OddsOverManyDrawsOfAFixedSeed) {
  // 100000 draws: the standard deviation of a 10 % share is under 0.1 %, so a 0.5 % band
  // fails only on a wrong table, not on chance.
  Random random(7);
  std::array<int, 5> counts{};
  const int n = 100000;
  for (int i = 0; i < n; ++i) ++counts[MysteryBoxPrize::KindOf(random.Range(0, 100))];
  // These shares are the widths of the ranges in the boundary test above, out of 100.
  const double odds[] = {0.40, 0.20, 0.15, 0.15, 0.10};
  for (int k = 0; k < 5; ++k)
    EXPECT_NEAR(counts[k] / static_cast<double>(n), odds[k], 0.005) << "kind " << k;
}

TEST(MysteryBoxPrize, PayCutsInventoryAtItsCap) {
  Modules::ResetStatics();
  // 9 + 3 would be 12, so the prize is cut to the one that still fits under 10.
  Modules::totalHeadStart = 9;
  MysteryBoxPrize::Pay(MysteryBoxPrize::kHeadStarts, 3);
  EXPECT_EQ(Modules::totalHeadStart, 10);
  // A stock of 7 takes nothing more, so the whole prize of 2 is lost.
  Modules::totalScoreBooster = 7;
  MysteryBoxPrize::Pay(MysteryBoxPrize::kScoreBoosters, 2);
  EXPECT_EQ(Modules::totalScoreBooster, 7);
  // Coins are compared with the balance before the payment, so the test does not depend on what a
  // reset leaves there.
  int coins = Modules::totalCoin;
  MysteryBoxPrize::Pay(MysteryBoxPrize::kCoins, 300);
  EXPECT_EQ(Modules::totalCoin, coins + 300);
  Modules::ResetStatics();
}

TEST(PaidMysteryBoxes, KeptInTheStoreUntilTakenAcrossARestart) {
  test::TempDir dir;
  {
    // The inner scope destroys this store before the same directory is opened again, so the second
    // one can know the boxes only from what was kept on disk.
    Preferences prefs;
    ASSERT_EQ(prefs.Open(dir.path()), "");
    game::SaveLoadData::SetPreferences(&prefs);
    EXPECT_EQ(PaidMysteryBoxes::Count(), 0);
    EXPECT_FALSE(PaidMysteryBoxes::Take()) << "nothing to take";
    PaidMysteryBoxes::Add();
    PaidMysteryBoxes::Add();
    // Cleared before prefs goes out of scope, or the static pointer would dangle.
    game::SaveLoadData::SetPreferences(nullptr);
  }
  Preferences prefs;
  ASSERT_EQ(prefs.Open(dir.path()), "");
  game::SaveLoadData::SetPreferences(&prefs);
  // Two, not one: the refused Take on the empty store did not push the count below zero.
  EXPECT_EQ(PaidMysteryBoxes::Count(), 2);
  EXPECT_TRUE(PaidMysteryBoxes::Take());
  EXPECT_EQ(PaidMysteryBoxes::Count(), 1);
  game::SaveLoadData::SetPreferences(nullptr);
}

}  // namespace
}  // namespace tz
