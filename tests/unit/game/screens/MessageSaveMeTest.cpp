// The save-me countdown in physics steps: a press before the last step is honoured, a press
// once the time is up is not and the next step ends the run.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/core/Modules.h"
#include "game/screens/MessageSaveMe.h"
#include "game/screens/PagePlaceholder.h"

namespace tz {
namespace {

// Steps the save-me dialog through its countdown in a bare world, 0.02 s at a time, so that a
// press can be placed exactly before or after the last step. SetUp builds the results page, the
// dialog box and its fill image by hand and publishes them through the Modules statics. Offer then
// puts the game in the over state and opens the dialog, and Steps lets the time run. The tests
// press a button and read the outcome from the keys left, the game status and which objects are
// active.
class SaveMeCountdown : public ::testing::Test {
 protected:
  void SetUp() override {
    Modules::ResetStatics();
    Modules::world = &world;
    Modules::bonusFirst = 1;
    Modules::containAchievement = world.CreateObject("Results");
    world.CreateObject("MainCamera", Modules::containAchievement)->AddComponent<PagePlaceholder>();
    Modules::containAchievement->SetActive(false);
    GameObject* box = world.CreateObject("MesSaveMeBox");
    Modules::mesSaveMeBox = box;
    dialog = box->AddComponent<MessageSaveMe>();
    dialog->iconCooldown = world.CreateObject("Fill", box)->AddComponent<Image>();
    world.Step(0.02f);
  }
  void TearDown() override { Modules::ResetStatics(); }
  void Offer() {
    Modules::statusGame = StatusGame::over;
    dialog->StartShowMessage();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(0.02f);
  }
  World world;
  MessageSaveMe* dialog = nullptr;
};

TEST_F(SaveMeCountdown, APressBeforeTheLastStepIsHonoured) {
  Modules::totalKey = 1;
  Offer();
  EXPECT_EQ(dialog->totalTime, 150);
  Steps(149);
  EXPECT_EQ(dialog->tunTime, 149);
  // One step of the 150 is left, so the fill is (150 - 149) / 150.
  EXPECT_NEAR(dialog->iconCooldown->fillAmount, 1.0f / 150.0f, 1e-5f);
  dialog->ButtonSaveMeClick();
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ(Modules::totalKey, 0);
  EXPECT_FALSE(dialog->mesShow);
}

TEST_F(SaveMeCountdown, APressOnceTheTimeIsUpIsIgnoredAndTheNextStepEndsTheRun) {
  Modules::totalKey = 5;
  Offer();
  Steps(150);
  // The time is used up but the dialog has not closed yet: that takes one more step, and a press
  // in between must not spend a key.
  ASSERT_EQ(dialog->tunTime, dialog->totalTime);
  dialog->ButtonSaveMeClick();
  EXPECT_EQ(Modules::totalKey, 5) << "ignored";
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  Steps(1);
  EXPECT_FALSE(dialog->gameObject()->activeSelf());
  EXPECT_TRUE(Modules::containAchievement->activeSelf()) << "the results follow";
  EXPECT_TRUE(Modules::showScorePlay);
}

TEST_F(SaveMeCountdown, TheBackdropEndsTheRunAtOnce) {
  Modules::totalKey = 5;
  Offer();
  Steps(10);
  dialog->PanelOutsideClick();
  EXPECT_FALSE(dialog->gameObject()->activeSelf());
  EXPECT_TRUE(Modules::containAchievement->activeSelf());
  EXPECT_EQ(Modules::totalKey, 5);
}

}  // namespace
}  // namespace tz
