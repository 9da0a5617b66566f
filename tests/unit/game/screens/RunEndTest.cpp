// The end of a run on its own: the doubling continue price, the first-play bonus paid once,
// the game-over order of pages (a tie is not a new best), and the reward popup's bands and
// caps.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/core/Modules.h"
#include "game/screens/PagePlaceholder.h"
#include "game/screens/RunEnd.h"

namespace tz {
namespace {

// Modules keeps raw pointers to this fixture's world and pages, so the statics are reset both
// before each test sets them and in TearDown, which runs before the world member is destroyed.
class RunEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Modules::ResetStatics();
    Modules::world = &world;
    Modules::statusGame = StatusGame::over;
    // The three end pages, each with its page component on a "MainCamera" child.
    for (GameObject** page :
         {&Modules::containHighScore, &Modules::containAchievement, &Modules::containOpenBox}) {
      *page = world.CreateObject("Page");
      // Each page starts inactive, so a test that finds one active knows the game-over path opened
      // it.
      world.CreateObject("MainCamera", *page)->AddComponent<PagePlaceholder>();
      (*page)->SetActive(false);
    }
    Modules::containMainGame = world.CreateObject("Main");
  }
  void TearDown() override { Modules::ResetStatics(); }
  // Works only for the three end pages: the child and its component are dereferenced unchecked.
  int Started(GameObject* page) {
    return page->FindChild("MainCamera")->GetComponent<PagePlaceholder>()->shown;
  }
  World world;
};

TEST_F(RunEndTest, FourContinuesCost1248Keys) {
  // 15 is 1 + 2 + 4 + 8, so the fourth continue spends the last key and tests a price equal to the
  // holding.
  Modules::totalKey = 15;
  std::vector<int> prices;
  for (int i = 0; i < 4; ++i) {
    // The price is read before paying, because a successful continue doubles it.
    prices.push_back(RunEnd::PriceReborn());
    Modules::statusGame = StatusGame::over;
    ASSERT_TRUE(RunEnd::HandleReborn()) << i;
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
  }
  EXPECT_EQ(prices, (std::vector<int>{1, 2, 4, 8}));
  EXPECT_EQ(Modules::totalKey, 0) << "holding exactly the price leaves none";
  Modules::statusGame = StatusGame::over;
  // One key short of 16: a refusal must leave both the keys and the status untouched.
  Modules::totalKey = 15;
  EXPECT_FALSE(RunEnd::HandleReborn()) << "the fifth costs 16";
  EXPECT_EQ(Modules::totalKey, 15);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  Modules::ResetGame();
  EXPECT_EQ(RunEnd::PriceReborn(), 1) << "a new run starts again at one key";
}

TEST_F(RunEndTest, TheFirstPlayBonusIsPaidOnceAndBeforeTheRunsCoins) {
  Modules::totalCoin = 10;
  Modules::coinPlayer = 7;
  // Both codes are already owned, so paying the bonus must not add duplicates.
  Modules::listSkisUnlock = {"001", "002"};
  RunEnd::EndFromDialogs();  // no bonus dialog in this world: the game over follows at once
  EXPECT_EQ(Modules::bonusFirst, 1);
  EXPECT_EQ(Modules::totalCoin, 10 + 5000 + 7);
  EXPECT_EQ(Modules::listSkisUnlock, (std::vector<std::string>{"001", "002"})) << "not twice";
  // coinPlayer still holds 7, so this call adds it again: 5017 becomes 5024.
  RunEnd::EndFromDialogs();
  EXPECT_EQ(Modules::totalCoin, 10 + 5000 + 7 + 7) << "the next end pays only the run's coins";
}

TEST_F(RunEndTest, GameOverOpensTheNewBestThenTheBoxThenTheResults) {
  struct Case {
    float score, best;
    int boxes;
    GameObject** page;
  } cases[] = {{500, 100, 0, &Modules::containHighScore},
               {100, 100, 0, &Modules::containAchievement},  // a tie is not a new best
               {100, 100, 1, &Modules::containOpenBox},
               {500, 100, 1, &Modules::containHighScore}};
  for (const Case& c : cases) {
    // The high score page is used by two cases and its count carries over, so each case checks for
    // one more start than before.
    int before = Started(*c.page);
    // The previous case left the main game hidden.
    Modules::containMainGame->SetActive(true);
    Modules::scorePlayer = c.score;
    Modules::totalScore = c.best;
    Modules::totalMysteryBox = c.boxes;
    RunEnd::HandleGameOver();
    EXPECT_EQ(Started(*c.page), before + 1) << c.score << " " << c.best << " " << c.boxes;
    EXPECT_TRUE((*c.page)->activeSelf());
    EXPECT_FALSE(Modules::containMainGame->activeSelf());
    EXPECT_TRUE(Modules::showScorePlay);
    EXPECT_EQ(Modules::totalScore, std::max(c.score, c.best));
    (*c.page)->SetActive(false);
  }
}

TEST_F(RunEndTest, RewardsAreRoundedAndCapped) {
  // Coins go to the nearest hundred with halves to the even one (150 and 250 both pay 200, 350
  // pays 400), but never below 100, so 50 pays 100.
  struct Coin {
    int given, paid;
  } coins[] = {{50, 100}, {149, 100}, {150, 200}, {250, 200}, {350, 400}};
  for (const Coin& c : coins) EXPECT_EQ(RunEnd::CoinReward(c.given), c.paid) << c.given;
  Modules::totalCoin = 0;
  RunEnd::BonusMissionsChallenge(0, "", 149);
  EXPECT_EQ(Modules::totalCoin, 100);
  // The first argument picks the reward. Here 8 + 5 stops at 10, 6 + 5 at 7, and below 9998 + 5 at
  // 9999.
  Modules::totalHeadStart = 8;
  Modules::totalScoreBooster = 6;
  RunEnd::BonusMissionsChallenge(3, "", 5);
  EXPECT_EQ(Modules::totalHeadStart, 10);
  RunEnd::BonusMissionsChallenge(4, "", 5);
  EXPECT_EQ(Modules::totalScoreBooster, 7);
  EXPECT_EQ(Modules::totalHeadStart, 10) << "the booster cap leaves the head starts alone";
  Modules::totalSkis = 9998;
  RunEnd::BonusMissionsChallenge(2, "", 5);
  EXPECT_EQ(Modules::totalSkis, 9999);
  Modules::totalKey = 1;
  RunEnd::BonusMissionsChallenge(1, "", 15);
  EXPECT_EQ(Modules::totalKey, 16);
}

TEST_F(RunEndTest, TheInterstitialComesAtItsPace) {
  Modules::timeShowInterstitial = 3;
  // The counter is static and may hold counts from earlier tests, so only the difference is
  // checked.
  int before = RunEnd::interstitialsAsked;
  for (int i = 0; i < 6; ++i) RunEnd::CheckShowAds();
  EXPECT_EQ(RunEnd::interstitialsAsked - before, 2) << "every third call";
}

}  // namespace
}  // namespace tz
