// The progression pages and dialogs in each of the eleven languages, reached from the menu as
// a player reaches them: the characters page (both tabs), the free keys and hoverboards
// dialogs and the stand-in advert show the current language's texts, never a text key.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/i18n/AllLanguages.h"
#include "support/HeadlessRun.h"

namespace tz {
namespace {

using nlohmann::json;

bool Holds(const json& texts, const std::string& text) {
  return std::any_of(texts.begin(), texts.end(), [&](const json& t) { return t == text; });
}

json DialogTexts(const json& d, const std::string& name) {
  for (const json& x : d["dialogs"])
    if (x["name"] == name) return x["texts"];
  return json::array();
}

TEST(PagesInEveryLanguage, CharactersPageAndFreeRewardDialogsShowTheChosenLanguage) {
  std::string error;
  ASSERT_TRUE(AllLanguages::Load(&error)) << error;
  for (int lang = 0; lang < 11; ++lang) {
    SCOPED_TRACE(AllLanguages::listLangShort[lang]);
    auto T = [&](const char* key) { return AllLanguages::Text(key, lang); };
    auto r =
        test::RunHeadless("main",
                          "0 set gameGuide \"NO\"\n4.0 set indexLanguage " + std::to_string(lang) +
                              "\n4.0 set totalCoin 100\n"
                              "4.5 press ButtonHeroClick\n4.7 press Tile002\n4.8 dump hero\n"
                              "4.9 press ButtonCoinHero\n5.0 dump refused\n"
                              "5.1 press ButtonTabSkis\n5.3 dump skis\n5.4 press ButtonGoHome\n"
                              "5.5 press PanelKey\n5.7 dump keys\n5.8 press ButtonClose\n"
                              "6.2 press PanelSkis\n6.4 dump boards\n",
                          6.5);
    ASSERT_EQ(r.exitCode, 0);
    auto hero = r.At("hero");
    ASSERT_EQ(hero["page"], "containHeroConstruct");
    const json& info = hero["pageInfo"];
    EXPECT_EQ(info["label"], "5000");
    EXPECT_EQ(info["note"], AllLanguages::ItemText("heroInfoHero", 1, lang));
    EXPECT_EQ(info["entries"][1]["name"], AllLanguages::ItemText("heroName", 1, lang));
    for (const char* key : {"heroCharacters", "heroHoverboard", "menuPlay", "playGoHome"})
      EXPECT_TRUE(Holds(info["texts"], T(key))) << key << " in " << info["texts"].dump();
    EXPECT_EQ(r.At("refused")["pageInfo"]["label"], T("heroNotEnough"));
    auto skis = r.At("skis")["pageInfo"];
    EXPECT_EQ(skis["label"], T("heroSelected"));
    EXPECT_EQ(skis["note"], AllLanguages::ItemText("heroInfoHoverboard", 0, lang));
    json keys = DialogTexts(r.At("keys"), "getKeysBox");
    for (const char* key : {"menuGetKeys", "menuNoteKeys", "menuPleaseWait"})
      EXPECT_TRUE(Holds(keys, T(key))) << key << " in " << keys.dump();
    json boards = DialogTexts(r.At("boards"), "getSkisBox");
    for (const char* key : {"menuGetHoverboard", "menuNoteHoverboard"})
      EXPECT_TRUE(Holds(boards, T(key))) << key << " in " << boards.dump();
    // No label shows a text key in place of its text.
    for (const json* texts : {&static_cast<const json&>(info["texts"]),
                              &static_cast<const json&>(keys), &static_cast<const json&>(boards)})
      for (const json& t : *texts)
        EXPECT_FALSE(AllLanguages::Find(t.get<std::string>())) << "a key shown: " << t;
  }
}

}  // namespace
}  // namespace tz
