// The language list dialog as the game ships it (content/prefabs/language_list.json) over the
// real pause dialog (content/prefabs/hud.json): the rows in each language's own script and
// flag, a tap on a row that switches the language, stores it and re-labels the pause dialog at
// once, the back key, and the label that widens to its text.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/IconArt.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Modules.h"
#include "game/core/SaveLoadData.h"
#include "game/i18n/AllLanguages.h"
#include "game/i18n/AutoScaleUILabel.h"
#include "game/i18n/ButtonLanguage.h"
#include "game/i18n/MessageListLanguage.h"
#include "game/screens/MessagePauseGame.h"
#include "support/HeadlessRun.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

class LanguageDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    Modules::ResetStatics();
    Modules::world = &world;
    RegisterLanguageFonts(world);
    RegisterIconSprites(world);
    ASSERT_EQ(prefs.Open(dir.path()), "");
    game::SaveLoadData::SetPreferences(&prefs);
    SceneLoader loader(TZ_TEST_CONTENT_DIR);
    GameObject* hud = loader.InstantiatePrefab(world, "hud", nullptr);
    GameObject* box = loader.InstantiatePrefab(world, "language_list", nullptr);
    ASSERT_TRUE(hud && box) << loader.ErrorText();
    pause = world.Find("HUD/MesPauseGame")->GetComponent<MessagePauseGame>();
    list = box->GetComponent<MessageListLanguage>();
    list->pauseBox = pause->gameObject();
    UiSystem::Of(world);
    Step(2);
  }
  void TearDown() override {
    game::SaveLoadData::SetPreferences(nullptr);
    Modules::ResetStatics();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  }
  std::vector<GameObject*> Rows() const {
    std::vector<GameObject*> rows;
    for (GameObject* g : list->contentList->children())
      if (!g->destroyed() && g->activeSelf()) rows.push_back(g);
    return rows;
  }
  Text* TextOf(const char* path) { return world.Find(path)->GetComponent<Text>(); }

  World world{1};
  test::TempDir dir;
  Preferences prefs;
  MessagePauseGame* pause = nullptr;
  MessageListLanguage* list = nullptr;
};

TEST_F(LanguageDialog, ListsEveryLanguageInItsOwnScriptWithItsFlag) {
  Modules::indexLanguage = 7;
  for (int opening = 0; opening < 2; ++opening) {  // a second opening makes the rows again
    list->ShowMessageBox();
    Step(20);
    EXPECT_TRUE(list->gameObject()->activeInHierarchy());
    EXPECT_EQ(list->textTitle->text, "言語");
    EXPECT_EQ(list->textTitle->font, world.assets().Find<Font>("Font.JP.A"));
    std::vector<GameObject*> rows = Rows();
    ASSERT_EQ(rows.size(), kLanguageCount);
    for (int i = 0; i < static_cast<int>(kLanguageCount); ++i) {
      SCOPED_TRACE(i);
      auto* name = rows[i]->FindChild("Name")->GetComponent<Text>();
      EXPECT_EQ(name->text, AllLanguages::listLanguage[i]);
      EXPECT_EQ(name->font, AllLanguages::FontOf(world, i, LangFont::A));
      EXPECT_EQ(rows[i]->FindChild("Avatar")->GetComponent<Image>()->sprite,
                AllLanguages::Flag(world, i));
      auto* button = rows[i]->GetComponent<ButtonLanguage>();
      EXPECT_EQ(button->indexLang, i);
      EXPECT_EQ(button->listLanguageBox, list->gameObject());
    }
  }
  // The rows stack down the list, one under the other.
  std::vector<GameObject*> rows = Rows();
  for (size_t i = 1; i < rows.size(); ++i)
    EXPECT_LT(rows[i]->transform().localPosition().y, rows[i - 1]->transform().localPosition().y);
}

TEST_F(LanguageDialog, ARowChoosesStoresAndRelabelsThePauseDialogAtOnce) {
  pause->ShowMessageBox();
  EXPECT_EQ(TextOf("HUD/MesPauseGame/Plate/ButtonHome/TextGoHome")->text, "HOME");
  list->ShowMessageBox();
  Step(20);
  ASSERT_TRUE(Rows()[6]->GetComponent<Button>()->Click());  // the Arabic row
  EXPECT_EQ(Modules::indexLanguage, 6);
  EXPECT_EQ(game::SaveLoadData::LoadData("SaveSetLanguage", true), "SA");
  EXPECT_EQ(game::SaveLoadData::LoadData("SaveSetLanguage", false), "SA");
  // The pause dialog behind reads Arabic in the Arabic bold face, while it still shows.
  EXPECT_TRUE(pause->gameObject()->activeInHierarchy());
  EXPECT_EQ(TextOf("HUD/MesPauseGame/Plate/ButtonHome/TextGoHome")->text, "الرئيسية");
  EXPECT_EQ(TextOf("HUD/MesPauseGame/Plate/TextSetting")->font,
            world.assets().Find<Font>("Font.SA.A"));
  Step(30);  // the closing animation, on unscaled time while the game is paused
  EXPECT_FALSE(list->gameObject()->activeSelf());
  EXPECT_TRUE(pause->gameObject()->activeSelf());
}

TEST_F(LanguageDialog, TheBackKeyClosesWithoutAChangeAndABadIndexChangesNothing) {
  Modules::indexLanguage = 2;
  list->ShowMessageBox();
  Step(20);
  for (int bad : {-1, 11}) list->ChangeLanguage(bad);
  EXPECT_EQ(Modules::indexLanguage, 2);
  EXPECT_TRUE(list->gameObject()->activeSelf()) << "a bad choice does not close the list";
  Input::Of(world).PushKey(Key::Back);
  Step(30);
  EXPECT_FALSE(list->gameObject()->activeSelf());
  EXPECT_EQ(Modules::indexLanguage, 2);
  EXPECT_EQ(game::SaveLoadData::LoadData("SaveSetLanguage", true), "") << "nothing stored";
}

TEST_F(LanguageDialog, ALabelsBackgroundGrowsSevenUnitsPerCharacterItShows) {
  GameObject* bg = world.CreateObject("Badge", world.Find("HUD"));
  auto* bgRect = bg->AddComponent<RectTransform>();
  bgRect->sizeDelta = {130, 40};
  GameObject* label = world.CreateObject("Label", bg);
  label->AddComponent<RectTransform>()->sizeDelta = {110, 40};
  auto* text = label->AddComponent<Text>();
  text->text = "Tap";
  auto* scale = label->AddComponent<AutoScaleUILabel>();
  scale->background = bgRect;
  world.RunActivation(bg);
  Step(1);
  EXPECT_FLOAT_EQ(scale->deltaWidth, 20.0f);
  const std::pair<const char*, float> cases[] = {
      {"Get free Keys, Hover", 240.0f},            // 20 characters
      {"タップして", 135.0f},                      // 5 characters, 15 bytes
      {"<color=lime>HOVERBOARD</color>", 170.0f},  // the tags are not shown
      {"", 100.0f},
  };
  for (auto [shown, width] : cases) {
    text->text = shown;
    Step(1);
    EXPECT_FLOAT_EQ(bgRect->sizeDelta.x, width) << shown;
    EXPECT_FLOAT_EQ(label->GetComponent<RectTransform>()->sizeDelta.x, width - 20.0f) << shown;
    EXPECT_FLOAT_EQ(bgRect->sizeDelta.y, 40.0f);
  }
}

// The way a player meets it: the main scene's settings dialog opens the list, a row out of
// sight cannot be pressed until the list is scrolled to it, the choice re-labels the settings
// dialog behind at once, and the next start on an English device keeps it.
TEST(LanguageDialogInTheGame, ChosenFromTheSettingsAndKeptAfterARestart) {
  const char* old = std::getenv("LANGUAGE");
  std::string saved = old ? old : "";
  ::setenv("LANGUAGE", "en_US", 1);  // a device language that detection does not take
  std::string data = test::MakeTempDataDir();
  test::RunPlace place;
  place.dataDir = data;
  auto r = test::RunHeadless(place, "main",
                             "5 press ButtonSetting\n6 press ButtonLanguageClick\n"
                             "6.4 press ItemVN\n6.5 dump unseen\n6.6 swipe up\n6.8 swipe up\n"
                             "7.0 swipe up\n7.2 swipe up\n7.4 swipe up\n7.6 swipe up\n"
                             "9 press ItemVN\n9.5 dump chosen\n",
                             9.6);
  ASSERT_EQ(r.exitCode, 0);
  auto unseen = r.At("unseen");
  EXPECT_EQ(unseen["Modules"]["indexLanguage"], 0) << "a row below the list's view";
  ASSERT_EQ(unseen["dialogs"].size(), 2u);
  EXPECT_EQ(unseen["dialogs"][1]["name"], "listLanguageBox");
  EXPECT_EQ(unseen["dialogs"][1]["texts"][0], "LANGUAGE");
  EXPECT_EQ(unseen["dialogs"][1]["texts"][7], "عربى");
  auto chosen = r.At("chosen");
  EXPECT_EQ(chosen["Modules"]["indexLanguage"], 10);
  ASSERT_EQ(chosen["dialogs"].size(), 1u) << "the list closed";
  EXPECT_EQ(chosen["dialogs"][0]["name"], "mesSetting") << "the settings dialog still shows";
  EXPECT_EQ(chosen["dialogs"][0]["texts"][0], "CÀI ĐẶT");
  // Later starts keep it; the back key over the list closes the list alone, no change made.
  auto again =
      test::RunHeadless(place, "main",
                        "1 dump start\n5 press ButtonSetting\n6 press ButtonLanguageClick\n"
                        "7 key back\n7.5 dump back\n8 press ItemSA\n8.5 dump gone\n",
                        8.6);
  EXPECT_EQ(again.Get("start", "Modules", "indexLanguage"), 10);
  auto back = again.At("back");
  EXPECT_EQ(back["Modules"]["indexLanguage"], 10);
  ASSERT_EQ(back["dialogs"].size(), 1u);
  EXPECT_EQ(back["dialogs"][0]["name"], "mesSetting");
  EXPECT_EQ(again.Get("gone", "Modules", "indexLanguage"), 10) << "the list is closed";
  if (old)
    ::setenv("LANGUAGE", saved.c_str(), 1);
  else
    ::unsetenv("LANGUAGE");
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace tz
