// The registry's run reset, continue, power-up durations and small conversions.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/Modules.h"
#include "game/core/RunResetParts.h"
#include "game/screens/ButtonItemBuy.h"

namespace tz {
namespace {

// Gives each test registry statics in their initial state and a world of its own. The statics hold
// raw pointers into w, so they must be cleared while w still exists; TearDown runs before the
// fixture's members are destroyed, which gives that order.
class ModulesRun : public ::testing::Test {
 protected:
  // The reset has to come first, because ResetStatics also sets Modules::world to null and would
  // undo the assignment below it.
  void SetUp() override {
    Modules::ResetStatics();
    Modules::world = &w;
  }
  void TearDown() override { Modules::ResetStatics(); }

  GameObject* Panel(const char* name) {
    GameObject* g = w.CreateObject(name);
    return g;
  }

  World w;
};

// The run reset's parts from above the registry, counted; the composition's own is put back
// when the test ends.
class CountedResetParts : public RunResetParts {
 public:
  // The initializer reads the installed parts before the body installs this object. The other way
  // round, before_ would point to this object and the destructor would put back a pointer to
  // something that no longer exists.
  CountedResetParts() : before_(RunResetParts::Get()) { RunResetParts::Set(this); }
  ~CountedResetParts() override { RunResetParts::Set(before_); }
  void RestartRivals() override { ++rivals; }
  void ResetRaisedItems() override { ++raised; }
  int rivals = 0, raised = 0;

 private:
  RunResetParts* before_;
};

// SetUp has just called ResetStatics, so these are the values the reset writes. Other tests here
// lean on some of them, for example speedGame 0.78 as the speed a run goes back to.
TEST_F(ModulesRun, InitialValuesBeforeSavedProgressIsLoaded) {
  EXPECT_EQ(Modules::totalKey, 10);
  EXPECT_EQ(Modules::totalSkis, 5);
  EXPECT_FLOAT_EQ(Modules::totalScore, 100.0f);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f);
  EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::gameGuide, "YES");
  EXPECT_EQ(Modules::fbName, "Null");
  EXPECT_EQ(Modules::linkGetMissions, "") << "no score service until the client sets one";
  // The address is compared as the two fields joined, so the test pins the complete link but not
  // where it is split between them.
  EXPECT_EQ(Modules::linkChange + Modules::linkStoreGame,
            std::string(kDefaultStorePage) + "?index=0");
  EXPECT_TRUE(Modules::audioSource.empty());
  EXPECT_EQ(Modules::panelCrackGlass, nullptr);
}

// Takes a snapshot of the scalars in their initial state, changes a sample of them and expects the
// same snapshot after the reset. Pointers and object lists are checked one by one: world is set
// when the snapshot is taken and null at the end while the two dumps still match, so the dump does
// not show it.
TEST_F(ModulesRun, ResetStaticsRestoresEveryField) {
  nlohmann::json before = Modules::DumpScalars();
  Modules::totalKey = 3;
  Modules::listHeroUnlock.push_back("007");
  Modules::statusGame = StatusGame::over;
  Modules::timeUseSkis = Vec2(1, 2);
  Modules::SetScoreServiceBase("http://elsewhere/");
  Modules::panelBonus = w.CreateObject("Bonus");
  Modules::listHeroUse.push_back(w.CreateObject("Hero"));
  Modules::ResetStatics();
  EXPECT_EQ(Modules::DumpScalars(), before);
  EXPECT_EQ(Modules::panelBonus, nullptr);
  EXPECT_TRUE(Modules::listHeroUse.empty());
  EXPECT_EQ(Modules::world, nullptr);
}

// Each field gets a value that differs from the one expected later, so a field that ResetGame
// skips keeps its old value and fails. For instance allowUseHoverbike starts false because the
// reset must make it true, and distanceEnemy starts at 0 because it must become 1.
TEST_F(ModulesRun, ResetGameRestoresTheRunAndKeepsTheWallet) {
  Modules::statusGame = StatusGame::over;
  Modules::startBonusRoad = true;
  Modules::speedGame = 1.4f;
  Modules::speedAddMoreUse = 0.0f;
  Modules::coinPlayer = 321;
  Modules::scorePlayer = 9000;
  Modules::xPointPlayer = 6;
  Modules::numberXpoint = 2;
  Modules::useSkis = Modules::usePower = Modules::useMagnet = Modules::useRocket = true;
  Modules::useJumper = Modules::useXPoint = Modules::useCable = Modules::useBonus = true;
  Modules::allowUseHoverbike = false;
  Modules::distanceEnemy = 0;
  Modules::timeSaveMe = 3;
  Modules::totalMysteryBox = 2;
  Modules::pitchCoin = 0.8f;
  Modules::oldTime = 12.5f;
  Modules::showScorePlay = true;
  Modules::runGameOverEffect = true;
  Modules::getPointFirst = true;
  Modules::startViewOnline = true;
  // Both amounts also differ from the initial ones (totalScore starts at 100), so a ResetGame that
  // fell back on ResetStatics would fail the last two checks.
  Modules::totalCoin = 777;
  Modules::totalScore = 5000;

  Modules::ResetGame();

  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_FALSE(Modules::startBonusRoad);
  EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
  EXPECT_EQ(Modules::coinPlayer, 0);
  EXPECT_FLOAT_EQ(Modules::scorePlayer, 0);
  EXPECT_EQ(Modules::xPointPlayer, 1);
  EXPECT_EQ(Modules::numberXpoint, 1);
  for (bool flag : {Modules::useSkis, Modules::usePower, Modules::useMagnet, Modules::useRocket,
                    Modules::useJumper, Modules::useXPoint, Modules::useCable, Modules::useBonus})
    EXPECT_FALSE(flag);
  EXPECT_TRUE(Modules::allowUseHoverbike);
  EXPECT_EQ(Modules::distanceEnemy, 1);
  EXPECT_EQ(Modules::timeSaveMe, 0);
  EXPECT_EQ(Modules::totalMysteryBox, 0);
  EXPECT_FLOAT_EQ(Modules::pitchCoin, 0.95f);
  EXPECT_FLOAT_EQ(Modules::oldTime, 0);
  EXPECT_FALSE(Modules::showScorePlay);
  EXPECT_FALSE(Modules::runGameOverEffect);
  EXPECT_FALSE(Modules::getPointFirst);
  EXPECT_FALSE(Modules::startViewOnline);
  // Saved progress is not part of a run.
  EXPECT_EQ(Modules::totalCoin, 777);
  EXPECT_FLOAT_EQ(Modules::totalScore, 5000);
}

// Covers what the reset does to the scene rather than to numbers: panels are switched off but stay
// alive, the two containers lose their children but stay themselves, and the multiplier label is
// rewritten.
TEST_F(ModulesRun, ResetGameHidesPanelsEmptiesContainersAndShowsX1) {
  GameObject* panels[] = {Panel("Crack"),   Panel("HighScoreNow"), Panel("ViewEnemy"),
                          Panel("Bonus"),   Panel("BGEffect"),     Panel("TextEffect"),
                          Panel("WinLose"), Panel("ResultOnline")};
  // The eight references are assigned by hand in the order of the array above, so the loop at the
  // end can check them together and name the panel that stayed visible.
  Modules::panelCrackGlass = panels[0];
  Modules::panelHighScoreNow = panels[1];
  Modules::panelViewEnemy = panels[2];
  Modules::panelBonus = panels[3];
  Modules::panelBGEffectBonus = panels[4];
  Modules::panelTextEffectBonus = panels[5];
  Modules::panelTextEffectWinLose = panels[6];
  Modules::parentResultOnline = panels[7];
  GameObject* buttons = w.CreateObject("ContainButtonBuy");
  GameObject* items = w.CreateObject("ContainMesItems");
  for (int i = 0; i < 3; ++i) {
    w.CreateObject("Button", buttons);
    w.CreateObject("Panel", items);
  }
  Modules::containButtonBuy = buttons;
  Modules::containMesItems = items;
  auto* label = w.CreateObject("XPoint")->AddComponent<Text>();
  // Label and multiplier both start at 6, so the "x1" expected later shows that the text was
  // written again from the reset multiplier of 1.
  label->text = "x6";
  Modules::textXPointPlay = label;
  Modules::xPointPlayer = 6;

  Modules::ResetGame();
  w.Step(0.02f);  // destruction happens at the end of the frame

  for (GameObject* p : panels) EXPECT_FALSE(p->activeSelf()) << p->name();
  EXPECT_TRUE(buttons->children().empty());
  EXPECT_TRUE(items->children().empty());
  EXPECT_EQ(label->text, "x1");
}

// After SetUp the panel, container and label references are unset, so both calls must cope with
// null. The second ResetGame runs without a world as well. RebornGame leaves statusGame at play,
// so finding menu at the end shows that this last reset did its work and did not give up early.
TEST_F(ModulesRun, ResetGameWithoutSceneReferencesDoesNotFail) {
  Modules::ResetGame();
  Modules::RebornGame();
  Modules::world = nullptr;
  Modules::ResetGame();
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

// Runs the same scene with gameGuide "YES" (guide still pending) and "NO". Pending: stepGuide goes
// from 3 to 0, the text returns to the first instruction, hidden children are shown, the arrow is
// turned back and the icon's image is switched off. Otherwise the panel and the step keep what was
// set here.
TEST_F(ModulesRun, ResetGameRestartsTheGuideOnlyWhilePending) {
  for (const char* guide : {"YES", "NO"}) {
    SCOPED_TRACE(guide);
    GameObject* panel = w.CreateObject("GameGuide");
    GameObject* text = w.CreateObject("TextGuide", panel);
    auto* label = text->AddComponent<Text>();
    label->text = "Swipe down";
    GameObject* arrow = w.CreateObject("ArrowGuide", panel);
    arrow->transform().setLocalEulerAngles(Vec3(0, 0, 90));
    GameObject* icon = w.CreateObject("IconItemBuy", panel);
    auto* image = icon->AddComponent<Image>();
    GameObject* hidden = w.CreateObject("Hand", panel);
    // This child and the text start inactive, so being active afterwards can only come from the
    // reset. The image starts enabled for the opposite reason.
    hidden->SetActive(false);
    text->SetActive(false);
    Modules::panelGameGuide = panel;
    // Set in each pass, because the statics carry over from one pass to the next; the panel
    // reference and the step are renewed for the same reason.
    Modules::gameGuide = guide;
    Modules::stepGuide = 3;

    Modules::ResetGame();

    bool pending = std::string(guide) == "YES";
    EXPECT_EQ(Modules::stepGuide, pending ? 0 : 3);
    EXPECT_EQ(label->text, pending ? "Swipe left" : "Swipe down");
    EXPECT_EQ(text->activeSelf(), pending);
    EXPECT_EQ(hidden->activeSelf(), pending);
    EXPECT_EQ(image->enabled(), !pending);
    // glm::angle gives the size of the rotation in radians, whatever its axis. The pending case
    // expects 0, the other one the 90 degrees set above, converted before comparing.
    float angle = glm::angle(arrow->transform().rotation());
    if (pending)
      EXPECT_NEAR(angle, 0.0f, 1e-4f);
    else
      EXPECT_NEAR(glm::degrees(angle), 90.0f, 1e-3f);
  }
}

// Two resets must give two calls of each part, which shows one call per reset and not just a
// first-time call. The counter uninstalls itself when it goes out of scope.
TEST_F(ModulesRun, ResetGameRestartsTheRivalListAndTheRaisedPickups) {
  CountedResetParts parts;
  Modules::ResetGame();
  Modules::ResetGame();
  EXPECT_EQ(parts.rivals, 2);
  EXPECT_EQ(parts.raised, 2);
}

// A continue clears the power-ups and the game-over state but keeps score, coins, multiplier and
// speed, where ResetGame would put them back to their start values. timeSaveMe counts the
// continues: 0 after SetUp, 2 after the two calls, 0 again after the reset.
TEST_F(ModulesRun, RebornGameCountsContinuesUntilTheNextReset) {
  GameObject* crack = w.CreateObject("Crack");
  Modules::panelCrackGlass = crack;
  Modules::statusGame = StatusGame::over;
  Modules::scorePlayer = 1234;
  Modules::coinPlayer = 56;
  Modules::xPointPlayer = 4;
  Modules::speedGame = 1.2f;
  Modules::speedAddMoreUse = 0;
  Modules::useMagnet = Modules::useSkis = true;
  Modules::runGameOverEffect = Modules::getPointFirst = true;
  Modules::distanceEnemy = 0;

  Modules::RebornGame();
  Modules::RebornGame();

  EXPECT_EQ(Modules::timeSaveMe, 2);
  // A continue goes straight back to play, whereas ResetGame ends in menu.
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ(Modules::distanceEnemy, 2);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
  EXPECT_FALSE(Modules::useMagnet);
  EXPECT_FALSE(Modules::useSkis);
  EXPECT_FALSE(Modules::runGameOverEffect);
  EXPECT_FALSE(Modules::getPointFirst);
  EXPECT_FALSE(crack->activeSelf());
  // The run itself carries on.
  EXPECT_FLOAT_EQ(Modules::scorePlayer, 1234);
  EXPECT_EQ(Modules::coinPlayer, 56);
  EXPECT_EQ(Modules::xPointPlayer, 4);
  EXPECT_FLOAT_EQ(Modules::speedGame, 1.2f);

  Modules::ResetGame();
  EXPECT_EQ(Modules::timeSaveMe, 0);
}

// The scene's resource lists the records are checked against: 4 mission kinds, the 5 reward
// icons, and tokens for the letters given.
void MissionLists(World& w, std::string_view letters) {
  // Four entries make 0 to 3 the valid mission indexes, so the 3 used in the records below is the
  // highest one that is accepted.
  Modules::listMissions.assign(4, ListMissionsClass{});
  // Null icons are enough here, because the records are checked against the number of entries;
  // five entries allow the reward indexes 0 to 4.
  Modules::listIconBonus.assign(5, nullptr);
  Modules::listChallenge.clear();
  // Adds one token per byte, so the letters passed in have to be plain ASCII.
  for (char c : letters)
    Modules::listChallenge.emplace_back(std::string(1, c), w.CreateObject("Letter"));
}

// The mission record is read from its third field on: item index 3, 10 to collect, reward index 1,
// amount 500. In the challenge record the third field is the word, which is split into single
// letters, the fourth the reward index 2 and the last the reward range. The range 100,101 leaves
// 100 as its one possible draw, which makes a random reward testable.
TEST_F(ModulesRun, ResetGameReadsTheActiveMissionAndChallenge) {
  MissionLists(w, "TRAM");
  Modules::dataMissionsUse = "12;Coins;3;10;1;500";
  // Leftover progress, here and in listTextColect below, that a new run must clear: the count goes
  // back to 0 and the collected letters are emptied.
  Modules::runItemMissions = 7;
  Modules::dataChallengeUse = "4;day;TRAM;2;100,101";
  Modules::listTextColect = {"T", "R"};
  Modules::ResetGame();
  EXPECT_EQ(Modules::indexItemMissions, 3);
  EXPECT_EQ(Modules::totalItemMissions, 10);
  EXPECT_EQ(Modules::indexBonusMissions, 1);
  EXPECT_EQ(Modules::totalBonusMissions, 500);
  EXPECT_EQ(Modules::runItemMissions, 0);
  EXPECT_EQ(Modules::listTextRequire, (std::vector<std::string>{"T", "R", "A", "M"}));
  EXPECT_TRUE(Modules::listTextColect.empty());
  EXPECT_EQ(Modules::indexBonusChallenge, 2);
  EXPECT_EQ(Modules::totalBonusChallenge, 100);  // the upper bound is excluded
}

// Draws 200 times to give a wrong bound a good chance to show: 10 is allowed, 20 is not. The word
// ETE repeats a letter, and the required list must keep both E's in order although there is only
// one token for E.
TEST_F(ModulesRun, ChallengeRewardIsDrawnFromItsRange) {
  MissionLists(w, "ET");
  Modules::dataChallengeUse = "4;day;ETE;0;10,20";
  for (int i = 0; i < 200; ++i) {
    Modules::ResetChallenge();
    ASSERT_GE(Modules::totalBonusChallenge, 10);
    ASSERT_LT(Modules::totalBonusChallenge, 20);
  }
  EXPECT_EQ(Modules::listTextRequire, (std::vector<std::string>{"E", "T", "E"}));
}

// Separates two cases. With no record assigned, the resets leave the progress of 4 and the
// collected letter as they are. With a damaged record, they keep the stored text but clear the
// goal, the reward and the progress.
TEST_F(ModulesRun, MissingOrShortRecordsLeaveProgressAlone) {
  MissionLists(w, "A");
  Modules::runItemMissions = 4;
  Modules::listTextRequire = {"A"};
  Modules::listTextColect = {"A"};
  Modules::ResetMissions();
  Modules::ResetChallenge();
  EXPECT_EQ(Modules::runItemMissions, 4);
  EXPECT_EQ(Modules::listTextColect, std::vector<std::string>{"A"});

  // A damaged saved record (too few fields, a negative reward, a word the saved progress cannot
  // keep) stays saved but counts as nothing: no token on the track, no goal, no reward.
  for (auto [mission, challenge] :
       {std::pair{"12;Coins;3", "4"}, std::pair{"12;Coins;3;10;1;-500", "4;day;ÉTÉ;0;10,20"}}) {
    Modules::dataMissionsUse = mission;
    Modules::dataChallengeUse = challenge;
    // Set again in each pass, because the pass before has already brought it to 0 and the check
    // below would otherwise prove nothing.
    Modules::runItemMissions = 4;
    Modules::ResetMissions();
    Modules::ResetChallenge();
    EXPECT_EQ(Modules::dataMissionsUse, mission);
    // An index of -1 stands for no mission, since 0 is a valid entry of the list. In the second
    // record index 3, count 10 and reward 1 are all in range, so the amount of -500 alone is
    // enough to refuse it.
    EXPECT_EQ(Modules::indexItemMissions, -1) << mission;
    EXPECT_EQ(Modules::totalItemMissions, 0) << mission;
    EXPECT_EQ(Modules::totalBonusMissions, 0) << mission;
    EXPECT_EQ(Modules::runItemMissions, 0) << mission;
    EXPECT_TRUE(Modules::listTextRequire.empty()) << challenge;
    EXPECT_EQ(Modules::totalBonusChallenge, 0) << challenge;
  }
}

// The lock is an Image on a child of the button, with a further child below it, and both have to
// follow the flag. The booster button has the same structure, so it shows that buttons with
// another code are left alone.
TEST_F(ModulesRun, SetAllowHoverbikeLocksOnlyTheHeadStartButton) {
  GameObject* contain = w.CreateObject("ContainButtonBuy");
  Modules::containButtonBuy = contain;
  struct Made {
    Image* lock;
    GameObject* lockChild;
  };
  // Builds a button in its unlocked look, with the lock image off. The code serves both as the
  // object's name and as codeItem, and the returned pointers let the test look at the lock without
  // searching the scene.
  auto makeButton = [&](const char* code) {
    GameObject* b = w.CreateObject(code, contain);
    b->AddComponent<ButtonItemBuy>()->codeItem = code;
    GameObject* lock = w.CreateObject("IconLock", b);
    auto* img = lock->AddComponent<Image>();
    img->setEnabled(false);
    return Made{img, w.CreateObject("Chain", lock)};
  };
  Made head = makeButton("headStart");
  Made booster = makeButton("scoreBooster");
  head.lockChild->SetActive(false);

  Modules::SetAllowHoverbike(false);
  EXPECT_FALSE(Modules::allowUseHoverbike);
  EXPECT_TRUE(head.lock->enabled());
  EXPECT_TRUE(head.lockChild->activeSelf());
  EXPECT_FALSE(booster.lock->enabled());

  // Already locked: nothing is touched again.
  head.lock->setEnabled(false);
  // The flag is already false, so this call must do nothing. The image was switched off by hand
  // just before; if the call walked through the buttons again it would come back on.
  Modules::SetAllowHoverbike(false);
  EXPECT_FALSE(head.lock->enabled());

  // The lock image is already off from the step above, so it is the lock's child going inactive
  // that shows the buttons were really updated here.
  Modules::SetAllowHoverbike(true);
  EXPECT_TRUE(Modules::allowUseHoverbike);
  EXPECT_FALSE(head.lock->enabled());
  EXPECT_FALSE(head.lockChild->activeSelf());

  // Without a container there are no buttons to update, but the flag must still change: it is true
  // from the call above and has to become false.
  Modules::containButtonBuy = nullptr;
  Modules::SetAllowHoverbike(false);
  EXPECT_FALSE(Modules::allowUseHoverbike);
}

// The expected ranges grow by 3 seconds per level. Sneaker, magnet, jetpack, xpoint and hoverbike
// start from 5 to 10 seconds, so magnet at level 4 gives 5 + 12 = 17 to 10 + 12 = 22. Hoverboard,
// coin and headStart start from 10 to 12, so headStart at level 2 gives 16 to 18.
TEST(ModulesTime, GetTimeItemUseByItemAndLevel) {
  struct Case {
    TypeItems item;
    int level;  // of the item's own upgrade
    Vec2 want;
  };
  const Case cases[] = {
      {TypeItems::hoverboard, 0, {10, 12}}, {TypeItems::coin, 0, {10, 12}},
      {TypeItems::magnet, 4, {17, 22}},     {TypeItems::magnet, 10, {35, 40}},
      {TypeItems::sneaker, 1, {8, 13}},     {TypeItems::jetpack, 2, {11, 16}},
      {TypeItems::xpoint, 3, {14, 19}},     {TypeItems::hoverbike, 5, {20, 25}},
      {TypeItems::headStart, 2, {16, 18}},  {TypeItems::coin, 1, {13, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.item)) + " level " + std::to_string(c.level));
    Modules::ResetStatics();
    // Pointers to the six level fields, so that they can be filled in one loop before the switch
    // sets the one that belongs to the item. Reading a wrong field would use level 7 and add 21
    // seconds, which matches none of the cases.
    int* levels[] = {&Modules::levelUpgradePower,  &Modules::levelUpgradeMagnet,
                     &Modules::levelUpgradeRocket, &Modules::levelUpgradeXPoint,
                     &Modules::levelUpgradeCable,  &Modules::levelUpgradeSkis};
    // Every other item sits at a level that would show if the wrong one were read.
    for (int* l : levels) *l = 7;
    switch (c.item) {
      case TypeItems::sneaker:
        Modules::levelUpgradePower = c.level;
        break;
      case TypeItems::magnet:
        Modules::levelUpgradeMagnet = c.level;
        break;
      case TypeItems::jetpack:
        Modules::levelUpgradeRocket = c.level;
        break;
      case TypeItems::xpoint:
        Modules::levelUpgradeXPoint = c.level;
        break;
      case TypeItems::hoverbike:
        Modules::levelUpgradeCable = c.level;
        break;
      // Hoverboard, coin and headStart have no level of their own in this table; the three share
      // levelUpgradeSkis.
      default:
        Modules::levelUpgradeSkis = c.level;
        break;
    }
    Vec2 got = Modules::GetTimeItemUse(c.item);
    EXPECT_FLOAT_EQ(got.x, c.want.x);
    EXPECT_FLOAT_EQ(got.y, c.want.y);
  }
  Modules::ResetStatics();
}

TEST(ModulesTime, SecondsToTimePerFrameRoundsUpWithoutFloatError) {
  Modules::ResetStatics();
  World w;
  Modules::world = &w;
  struct Case {
    float step;
    int seconds, want;
  };
  const Case cases[] = {{0.02f, 3, 150}, {0.03f, 3, 100}, {0.03f, 1, 34},
                        {0.02f, 0, 0},   {0.07f, 3, 43},  {0.01f, 7, 700}};
  for (const Case& c : cases) {
    w.clock().fixedDeltaTime = c.step;
    EXPECT_EQ(Modules::SecondsToTimePerFrame(c.seconds), c.want) << c.seconds << " s at " << c.step;
  }
  // Whole multiples never pick up an extra step.
  for (float step : {0.02f, 0.025f, 0.04f, 0.05f})
    for (int s = 1; s <= 600; ++s) {
      w.clock().fixedDeltaTime = step;
      // The four steps divide one second evenly (50, 40, 25 and 20 steps), so the exact answer is
      // a whole number and rounding to the nearest gives it without the ceiling's sensitivity to
      // tiny errors.
      ASSERT_EQ(Modules::SecondsToTimePerFrame(s), static_cast<int>(std::lround(s / step)))
          << s << " s at " << step;
    }
  // A step of 0 has no meaningful answer; the result must be 0 instead of a division by zero.
  w.clock().fixedDeltaTime = 0;
  EXPECT_EQ(Modules::SecondsToTimePerFrame(3), 0);
  Modules::world = nullptr;  // the engine's default step
  EXPECT_EQ(Modules::SecondsToTimePerFrame(3), 150);
  Modules::ResetStatics();
}

// The parser takes each character as value * 10 + (character - '0') and checks nothing, and these
// cases fix that behaviour. The letter in "12a" counts as 49, giving 169; the minus sign counts as
// -3, so "-5" gives -30 + 5 = -25. Callers must not expect signs or bad input to be handled.
TEST(ModulesParse, IntParseFastAsWritten) {
  struct Case {
    const char* text;
    int want;
  };
  // Values that are too large keep their lowest 32 bits: 4294967296 is exactly 2^32 and becomes 0,
  // and 99999999999 minus 23 times 2^32 leaves 1215752191.
  const Case cases[] = {
      {"", 0},
      {"007", 7},
      {"123456", 123456},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MIN},  // wraps, no overflow check
      {"4294967296", 0},
      {"12a", 12 * 10 + ('a' - '0')},  // no validation
      {"-5", ('-' - '0') * 10 + 5},
      {"99999999999", 1215752191},  // modulo 2^32
  };
  for (const Case& c : cases) EXPECT_EQ(Modules::IntParseFast(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace tz
