// The rival marker of the run (content/prefabs/screens.json, top left) with a long rival name
// in each language's script and font: the plate stops short of the score column, the name is
// cut with an ellipsis, also when it is set late in a frame, and what is left fits its box at
// a size best fit picks; a short name is left as it is.
#include <gtest/gtest.h>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/text/TextShaper.h"
#include "engine/ui/IconArt.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/i18n/AutoScaleUILabel.h"

namespace tz {
namespace {

TEST(AutoScaleUILabel, CutsToTheCharactersItHoldsWithAnEllipsis) {
  struct Case {
    const char* text;
    bool richText;
    size_t characters;
    const char* cut;
  } cases[] = {
      {"ABCDEFGHIJKL", false, 5, "ABCD\u2026"},
      {"ABCDE", false, 5, "ABCDE"},
      {"ÉLÉONORE", false, 4, "ÉLÉ\u2026"},
      {"欧阳司马诸葛", false, 3, "欧阳\u2026"},
      {"<color=#ff0000>ABCDEFG</color>", true, 4, "ABC\u2026"},
      {"<color=#ff0000>ABC</color>", true, 4, "<color=#ff0000>ABC</color>"},
      {"ABC", false, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AutoScaleUILabel::CutToCharacters(c.text, c.richText, c.characters), c.cut) << c.text;
}

TEST(AutoScaleUILabel, ALongRivalNameFitsTheMarkerInEveryLanguagesFont) {
  const char* names[kLanguageCount] = {
      "ALEXANDRA-MARIE VON HOHENZOLLERN",       "АЛЕКСАНДРА КОНСТАНТИНОПОЛЬСКАЯ",
      "ÉLÉONORE-JOSÉPHINE DE LA ROCHEFOUCAULD", "MAXIMILIANE-CHARLOTTE VON ÖSTERREICH",
      "MARÍA INMACULADA DE LOS ÁNGELES",        "JOÃO GONÇALO DE ALBUQUERQUE",
      "عبد الرحمن بن عبد العزيز آل سعود",       "やまもとたろうざえもんのすけ",
      "김수한무거북이와두루미삼천갑자",         "欧阳司马诸葛东方慕容上官",
      "NGUYỄN THỊ PHƯƠNG THẢO QUỲNH",
  };
  Modules::ResetStatics();
  World world{1};
  Modules::world = &world;
  RegisterLanguageFonts(world);
  RegisterIconSprites(world);
  SceneLoader loader(TZ_TEST_CONTENT_DIR);
  ASSERT_TRUE(loader.InstantiatePrefab(world, "screens", nullptr)) << loader.ErrorText();
  GameObject* marker = world.Find("Screens/ContainMainGame/ContainUIPlay/PanelHighScoreNow");
  GameObject* score = world.Find("Screens/ContainMainGame/ContainUIPlay/ScorePlay");
  ASSERT_TRUE(marker && score);
  for (GameObject* g = marker; g; g = g->parent()) g->SetActive(true);
  Text* name = marker->FindChild("TextHighScore")->GetComponent<Text>();
  UiSystem& ui = UiSystem::Of(world);
  auto frame = [&] {
    world.Step(1.0f / 60.0f);
    ui.Layout();
    UiDrawList list;
    ui.BuildDrawList(list);  // shapes the name in its font
  };
  frame();
  const float scoreLeft = ui.NodeOf(score)->Bounds().x;
  for (int lang = 0; lang < static_cast<int>(kLanguageCount); ++lang) {
    SCOPED_TRACE(AllLanguages::listLangShort[lang]);
    Modules::indexLanguage = lang;
    AllLanguages::SetLabelText(name, names[lang], LangFont::A);
    ASSERT_NE(name->font, nullptr);
    frame();
    frame();
    EXPECT_EQ(name->text.substr(name->text.size() - 3), "\u2026") << name->text;
    EXPECT_LT(DecodeUtf8(name->text).size(), DecodeUtf8(names[lang]).size());
    Vec4 plate = ui.NodeOf(marker)->Bounds();
    Vec4 box = ui.NodeOf(name->gameObject())->Bounds();
    EXPECT_LT(plate.z, scoreLeft) << "the plate stops short of the score column";
    EXPECT_LE(box.z, plate.z);
    const TextLayoutResult& laid = name->layout();
    EXPECT_TRUE(laid.fits) << name->text << " at " << laid.fontSize;
    EXPECT_LE(laid.extent.x, box.z - box.x + 0.5f) << name->text;
    EXPECT_GE(laid.fontSize, 12.0f);
  }
  // A name set late in a frame (the run's rival marker sets it in a late update) is fitted
  // there and then: the frame drawn next never shows it uncut.
  name->text = names[0];
  AutoScaleUILabel::FitLabel(name);
  EXPECT_EQ(DecodeUtf8(name->text).size(), 10u) << name->text;
  EXPECT_FLOAT_EQ(marker->GetComponent<RectTransform>()->sizeDelta.x, 210.0f);
  // A short name keeps its characters, its size and a plate to its length.
  Modules::indexLanguage = 0;
  AllLanguages::SetLabelText(name, "ANN", LangFont::A);
  frame();
  frame();
  EXPECT_EQ(name->text, "ANN");
  EXPECT_EQ(name->layout().fontSize, 20.0f);
  EXPECT_FLOAT_EQ(ui.NodeOf(marker)->Bounds().z - ui.NodeOf(marker)->Bounds().x, 80.0f + 3 * 12);
  Modules::world = nullptr;
  Modules::ResetStatics();
}

}  // namespace
}  // namespace tz
