// The progression pages and dialogs in each of the eleven languages, reached from the menu as
// a player reaches them: the characters page (both tabs), the free keys and hoverboards
// dialogs and the stand-in advert show the current language's texts, never a text key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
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
    EXPECT_EQ(r.Get("refused", "pageInfo", "label"), T("heroNotEnough"));
    auto skis = r.Get("skis", "pageInfo");
    EXPECT_EQ(skis["label"], T("heroSelected"));
    // The board's description under its name (its first line, shown as the title).
    std::string board = AllLanguages::ItemText("heroInfoHoverboard", 0, lang);
    EXPECT_EQ(skis["note"], board.substr(board.find('\n') + 1));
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

// Whether a label needs its language's font: two characters or more with a letter among them
// (a number, a price or a close button's "X" looks the same in every font).
bool HoldsWords(const std::string& text) {
  size_t chars = 0;
  bool letter = false;
  for (unsigned char c : text) {
    if ((c & 0xc0) != 0x80) ++chars;  // a code point starts here
    letter = letter || c >= 0x80 || std::isalpha(c);
  }
  return chars >= 2 && letter;
}

// The shop, the characters page (both tabs, a refusal on each), a mystery box bought and
// opened, the free keys and hoverboards dialogs and the missions and challenge dialogs, in
// languages of four scripts: every label with words that shows in any frame is drawn in the
// chosen language's font (never the default one a text gets when its font is left unset).
TEST(PagesInEveryLanguage, EveryProgressionLabelUsesTheLanguagesFont) {
  std::string error;
  ASSERT_TRUE(AllLanguages::Load(&error)) << error;
  const char* script =
      "0 set gameGuide \"NO\"\n4.0 set totalCoin 1300\n"
      "4.2 press ButtonShopClick\n4.4 press BuyHoverboard\n4.6 press BuyScoreBooster\n"
      "4.8 press ButtonTabUpgrades\n5.0 press UpgradeMagnet\n5.2 press UpgradeJetpack\n"
      "5.4 press UpgradeSneaker\n5.6 press ButtonTabBuy\n5.8 press ButtonGoHome\n"
      "6.0 press ButtonHeroClick\n6.4 press Tile002\n6.5 press ButtonCoinHero\n"
      "6.8 press ButtonTabSkis\n7.2 press Tile004\n7.3 press ButtonCoinSkis\n"
      "7.6 press ButtonGoHome\n7.8 set totalCoin 1000\n7.9 press ButtonShopClick\n"
      "8.0 press BuyChestBox\n8.1 press TapOpenBox\n9.4 press TapOpenBox\n"
      "9.6 press ButtonGoHome\n9.8 press PanelKey\n10.2 press ButtonClose\n"
      "10.6 press PanelSkis\n11.0 press ButtonClose\n11.3 press ButtonMissions\n"
      "11.8 key back\n12.0 press ButtonChallenge\n12.5 key back\n";
  const char* roots[] = {"ContainShopItem", "ContainHeroConstruct", "ContainOpenBox", "GetKeysBox",
                         "GetSkisBox",      "MissionsBox",          "ChallengeBox"};
  for (const char* code : {"EN", "SA", "JP", "VN"}) {
    int lang = AllLanguages::IndexOfLangShort(code);
    ASSERT_GE(lang, 0) << code;
    SCOPED_TRACE(code);
    std::set<std::string> seen, wrong;
    test::RunPlace place;
    place.onFrame = [&](World& w) {
      for (const char* name : roots) {
        GameObject* root = w.Find(name);
        if (!root || !root->activeInHierarchy()) continue;
        seen.insert(name);
        std::vector<Text*> texts;
        root->GetComponentsInChildren<Text>(texts, false);
        for (Text* t : texts)
          if (HoldsWords(t->text) && !AllLanguages::IsCurrentFont(w, t->font))
            wrong.insert(std::string(name) + "/" + t->gameObject()->name() + ": " + t->text);
      }
      return true;
    };
    auto r = test::RunHeadless(place, "main",
                               "0 set indexLanguage " + std::to_string(lang) + "\n" + script, 13.0);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(seen.size(), std::size(roots)) << "the tour reaches every page and dialog";
    for (const std::string& w : wrong) ADD_FAILURE() << "a label in another font: " << w;
  }
}

}  // namespace
}  // namespace tz
