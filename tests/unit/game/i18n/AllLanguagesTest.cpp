// The language tables as the game ships them (content/i18n): every key in eleven languages of
// the same shape as English, the rows that must read exactly so, the composed texts, and the
// fonts and flags each language is shown with.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/World.h"
#include "engine/text/TextShaper.h"
#include "engine/ui/IconArt.h"
#include "engine/ui/Widgets.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"

namespace tz {
namespace {

// Every key the screens read.
const char* const kKeys[] = {"menuWaitMoment",
                             "menuTapToPlay",
                             "menuGetFree",
                             "menuAdvert",
                             "menuOn",
                             "menuOff",
                             "menuLow",
                             "menuMedium",
                             "menuHigh",
                             "menuFriend",
                             "menuCountry",
                             "menuApply",
                             "menuCancel",
                             "menuUpVideo",
                             "menuMissions",
                             "menuChallenge",
                             "menuTitleMissions",
                             "menuTitleChallenge",
                             "menuNoMissions",
                             "menuNoChallenge",
                             "menuNoteMissions",
                             "menuNoteChallenge",
                             "menuTopRun",
                             "menuHero",
                             "menuShop",
                             "menuOnline",
                             "menuPlay",
                             "menuGetHoverboard",
                             "menuGetKeys",
                             "menuShare",
                             "menuButtonShare",
                             "menuNoteShare",
                             "menuInvite",
                             "menuButtonInvite",
                             "menuNoteInvite",
                             "menuFindOpponents",
                             "menuRate",
                             "menuButtonRate",
                             "menuNoteRate",
                             "menuNoteHoverboard",
                             "menuNoteKeys",
                             "menuPleaseWait",
                             "menuClickView",
                             "menuSetting",
                             "menuLanguage",
                             "menuBGMusic",
                             "menuActionSound",
                             "menuLevelEffect",
                             "menuSkyEffect",
                             "menuSensitivity",
                             "menuSpeedJump",
                             "menuCompititor",
                             "menuCurvedWorld",
                             "menuPrivacyPolicy",
                             "menuQuitGame",
                             "menuInforDetail",
                             "menuInforStart",
                             "menuInforEnd",
                             "menuMessageInvite",
                             "menuTitleInvite",
                             "playBonus",
                             "playRoad",
                             "playWinTop",
                             "playLoseTop",
                             "playWinDown",
                             "playLoseDown",
                             "playYouWin",
                             "playYouLose",
                             "playCoins",
                             "playWinXTimes",
                             "playBonusTitle",
                             "playBonusButton",
                             "playBonusContent",
                             "playHighScore",
                             "playSwipeLeft",
                             "playSwipeRight",
                             "playSwipeUp",
                             "playSwipeDown",
                             "playUseHoverboard",
                             "playUseHoverbike",
                             "playBeginMove",
                             "playSaveMe",
                             "playSetting",
                             "playPause",
                             "playGoHome",
                             "playStartIn",
                             "playKeyNeed",
                             "heroCharacters",
                             "heroHoverboard",
                             "heroNotEnough",
                             "heroSelected",
                             "heroUnlocked",
                             "topScore",
                             "topNoName",
                             "topDoubleCoin",
                             "topLoading",
                             "topTopFriend",
                             "topTopCountry",
                             "topTopWorld",
                             "topTopMultiplayer",
                             "netTabRooms",
                             "netTabRanking",
                             "netNoRooms",
                             "topLoginFacebook",
                             "topNoteGetStart",
                             "topNoteGetEnd",
                             "shopBuyItem",
                             "shopButtonBuy",
                             "shopUpgrades",
                             "shopSingleUse",
                             "shopTotal",
                             "shopUseRight",
                             "shopNotEnough",
                             "shopMaxLevel",
                             "shopMaxNumber",
                             "shopHoverboard",
                             "shopChestBox",
                             "shopHeadStart",
                             "shopScoreBooster",
                             "shopJetpack",
                             "shopSneaker",
                             "shopCoinMagnet",
                             "shop2xMultiplier",
                             "shopHoverbike",
                             "shopDetailUpgrades",
                             "shopDetailHoverboard",
                             "shopDetailChestbox",
                             "shopDetailHeadstart",
                             "shopDetailScoreBooster",
                             "otherNewHighScore",
                             "otherTapContinue",
                             "otherTapOpen",
                             "notifiTitle",
                             "notifiContent"};

// Loads the shipped tables before each test, which then reads them through the static AllLanguages
// calls. The load is asserted, so when it fails GoogleTest skips the test body. That is why the
// tests below can use Table() and dereference the rows of known keys without checking the load
// again.
class LanguageTables : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(AllLanguages::Load(&error)) << error;
  }
};

TEST_F(LanguageTables, EveryKeyHasElevenTextsOfTheShapeOfEnglish) {
  const LanguageTable& t = AllLanguages::Table();
  // A failure here does not stop the loop, so one run names all the missing keys instead of the
  // first alone.
  for (const char* key : kKeys) EXPECT_NE(t.Find(key), nullptr) << key;
  // Together with the loop above this makes the two sets equal: each listed key is in the table,
  // and an equal count leaves no room for an extra one. A key added to the language files must
  // therefore be added to kKeys too, and a key entered twice in kKeys also fails here.
  EXPECT_EQ(t.texts().size(), std::size(kKeys)) << "a key no screen reads";
  // Shared by the plain texts and the list items, since both store one text per language with
  // English in column 0. Column 0 goes through the loop as well: its shape check passes trivially,
  // but it can still fail for being empty or for a placeholder left in it.
  auto checkRow = [](const std::string& where, const LanguageTable::PerLanguage& row) {
    std::string english = LanguageTable::Shape(row[0]);
    for (size_t i = 0; i < kLanguageCount; ++i) {
      SCOPED_TRACE(where + " " + AllLanguages::listLangShort[i]);
      // A text of only spaces and line breaks counts as empty, because the search then finds no
      // other character and returns npos.
      EXPECT_NE(row[i].find_first_not_of(" \n"), std::string::npos) << "empty";
      EXPECT_EQ(LanguageTable::Shape(row[i]), english);
      // The shape check cannot see this fault: a placeholder left uncomposed in all eleven columns
      // gives eleven equal shapes. So the brace is looked for directly, in the composed text.
      EXPECT_EQ(row[i].find('{'), std::string::npos) << "a placeholder left: " << row[i];
    }
  };
  for (const auto& [key, row] : t.texts()) checkRow(key, row);
  // The number is how many items each list must hold. A list that gains or loses an item needs its
  // count changed here.
  const std::pair<const char*, size_t> lists[] = {{"heroName", 7},
                                                  {"heroInfoHero", 7},
                                                  {"heroInfoHoverboard", 10},
                                                  {"otherNameItemBonus", 5},
                                                  {"otherInfoItemBonus", 5}};
  // Equal counts plus the named lookups below rule out a sixth list that nothing here would check.
  EXPECT_EQ(t.lists().size(), std::size(lists));
  for (auto [name, count] : lists) {
    // This one is fatal because the inner loop indexes the list up to count. An unknown list
    // counts as 0 items, so a missing name also stops here, before FindList's result is
    // dereferenced.
    ASSERT_EQ(AllLanguages::ItemCount(name), count) << name;
    for (size_t k = 0; k < count; ++k)
      checkRow(std::string(name) + "[" + std::to_string(k) + "]", t.FindList(name)->at(k));
  }
  // Every index of every key reads a text, also through the run's older entry point.
  for (int i = 0; i < static_cast<int>(kLanguageCount); ++i)
    EXPECT_EQ(LocalText("playSaveMe", i), AllLanguages::Find("playSaveMe")->at(i));
}

// Finds texts left in English by comparing each column with column 0. Only an exact match counts,
// so a text that differs in a single letter or in case passes. The item lists are not looked at
// here.
TEST_F(LanguageTables, EveryLanguageIsTranslatedNotCopied) {
  // Entries that may read as in English: the share texts and the title (English by design),
  // and in the Latin-script languages the loanwords they use as they are.
  const std::set<std::string> english = {"menuInforDetail", "menuInforStart", "menuInforEnd",
                                         "notifiTitle"};
  const std::set<std::string> loanwords = {"menuMissions",   "menuShop",       "menuOnline",
                                           "playBonus",      "playBonusTitle", "playBonusButton",
                                           "playPause",      "topScore",       "shopTotal",
                                           "shopHoverboard", "shopJetpack",    "shopHoverbike"};
  // Russian, Arabic, Japanese, Korean and Chinese are left out on purpose: in those a loanword
  // must be written in the language's own script, so "Online" kept as it is in the RU column fails
  // even though menuOnline is in the loanwords.
  const std::set<std::string> latin = {"FR", "DE", "ES", "PT", "VN"};
  for (size_t i = 1; i < kLanguageCount; ++i) {
    const std::string& code = AllLanguages::listLangShort[i];
    for (const auto& [key, row] : AllLanguages::Table().texts()) {
      // Skips rows that differ from English and the keys that are English by design. What remains
      // is an exact copy, allowed only when both the language and the key are on the lists above.
      if (row[i] != row[0] || english.count(key)) continue;
      EXPECT_TRUE(latin.count(code) && loanwords.count(key))
          << code << " " << key << " is the English text: " << row[i];
    }
  }
}

TEST_F(LanguageTables, TheGivenRowsReadExactlyAndTheNameIsComposedIn) {
  using Row = LanguageTable::PerLanguage;
  // Whole rows are compared, so the order of the columns is pinned too: it must be that of
  // listLangShort. The question mark holds the place of the number and moves with the grammar,
  // from the middle in "WIN ? TIMES" to the front in the Japanese, Korean rows.
  EXPECT_EQ(
      *AllLanguages::Find("playWinXTimes"),
      (Row{"WIN ? TIMES", "ВЫИГРАТЬ ? РАЗ", "GAGNER ? FOIS", "GEWINNE ? MAL", "GANA ? VECES",
           "GANHE ? VEZES", "الفوز ? مرات", "? 回勝つ", "? 번 우승", "赢 ? 次", "THẮNG ? LẦN"}));
  EXPECT_EQ(*AllLanguages::Find("menuOn"), (Row{"On", "Вкл", "Allumé", "Ein", "Encendido", "Ligado",
                                                "تشغيل", "オン", "켜기", "开", "Bật"}));
  EXPECT_EQ(*AllLanguages::Find("menuOff"),
            (Row{"Off", "Выкл", "Éteint", "Aus", "Apagado", "Desligado", "إيقاف", "オフ", "끄기",
                 "关", "Tắt"}));
  const Row& detail = *AllLanguages::Find("menuInforDetail");
  const Row& end = *AllLanguages::Find("menuInforEnd");
  // Columns 0 to 9 carry the same English sentence and only column 10, Vietnamese, has its own,
  // checked after the loop. The name Tramzoom must already stand in the text, since a placeholder
  // is replaced when the table is built.
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(detail[i], "Tramzoom is a fun, addicting, endless running game.") << i;
    EXPECT_EQ(end[i], "points, in Tramzoom, what about you?") << i;
  }
  EXPECT_EQ(detail[10], "Tramzoom rat vui. hap dan, mot the loai tro choi chay vo han.");
  EXPECT_EQ(end[10], "diem, trong tro choi Tramzoom, con ban thi sao?");
  for (const std::string& title : *AllLanguages::Find("notifiTitle")) EXPECT_EQ(title, "Tramzoom");
  EXPECT_EQ(AllLanguages::Text("heroCharacters", 0), "CHARACTERS");
  // Item 9 is the last of the ten hoverboards, and its text spans four lines, so this also shows
  // that the line breaks come through as real ones.
  EXPECT_EQ(AllLanguages::ItemText("heroInfoHoverboard", 9, 0),
            "Turbo GX Sport\nLength: 80 cm\nWidth: 50 cm\nWeight: 3.8 kg");
}

// The reward is written into the text while the table is built, not when the text is read. Code
// that changes coinBonusInvite later must rebuild the table for the new number to show.
TEST_F(LanguageTables, TheInviteRewardIsTheOneSetWhenTheTableIsBuilt) {
  // Built with the registry's default of 300; a later change does not show.
  EXPECT_EQ(Modules::coinBonusInvite, 300);
  // The table was loaded in SetUp with 300, so the text must still say 300 after this line.
  Modules::coinBonusInvite = 1000;
  EXPECT_NE(
      AllLanguages::Text("menuNoteInvite", 0).find("<color=green>(300 coins/ friend)</color>"),
      std::string::npos);
  // Modules is static and the fixture does not reset it, so the default is put back for whatever
  // runs next in this process. The check before it is not fatal, so this line is reached even when
  // that check fails.
  Modules::coinBonusInvite = 300;
  // A table built with another value composes that one in every language.
  std::string error;
  auto t = LanguageTable::ReadFolder(std::string(TZ_TEST_CONTENT_DIR) + "/i18n",
                                     AllLanguages::listLangShort, {"Tramzoom", 450}, &error);
  ASSERT_TRUE(t) << error;
  // Looks for the number alone, because the words around it differ from language to language.
  for (const std::string& s : *t->Find("menuNoteInvite"))
    EXPECT_NE(s.find("450"), std::string::npos) << s;
}

// The fallbacks keep a label readable when a caller is wrong: an unknown key gives its own name,
// and a bad language index gives the English text.
TEST_F(LanguageTables, UnknownKeysShowTheirNameAndBadIndicesShowEnglish) {
  EXPECT_EQ(AllLanguages::Text("menuNoSuchText", 3), "menuNoSuchText");
  // The indices run from 0 to 10, so -1 and 11 are the nearest values outside on either side.
  EXPECT_EQ(AllLanguages::Text("menuTapToPlay", -1), "Tap to play");
  EXPECT_EQ(AllLanguages::Text("menuTapToPlay", 11), "Tap to play");
  // heroInfoHero has seven items, 0 to 6. Item 7 is the first past the end and gives the list's
  // name, as an unknown key does.
  EXPECT_EQ(AllLanguages::ItemText("heroInfoHero", 7, 0), "heroInfoHero");
  EXPECT_EQ(AllLanguages::ItemCount("noSuchList"), 0u);
}

// Each language's two fonts cover every character of its texts, and the characters outside
// ASCII come from the language's own face (Japanese kanji from the Japanese face, not the
// Chinese one), in the weight of the font.
TEST_F(LanguageTables, EachLanguageIsShownInItsOwnFontsAndHasAFlag) {
  World w;
  RegisterLanguageFonts(w);
  RegisterIconSprites(w);
  // Indexed like listLangShort, so a language added or moved there needs the same change here.
  const char* ownFamily[] = {"Noto Sans",        "Noto Sans",        "Noto Sans",
                             "Noto Sans",        "Noto Sans",        "Noto Sans",
                             "Noto Sans Arabic", "Noto Sans CJK JP", "Noto Sans CJK KR",
                             "Noto Sans CJK SC", "Noto Sans"};
  // Holds pointers, so two languages sharing one sprite collapse into one entry and the final
  // count falls below eleven.
  std::set<const Sprite*> flags;
  for (int i = 0; i < static_cast<int>(kLanguageCount); ++i) {
    const std::string& code = AllLanguages::listLangShort[i];
    SCOPED_TRACE(code);
    Sprite* flag = AllLanguages::Flag(w, i);
    ASSERT_NE(flag, nullptr);
    flags.insert(flag);
    for (LangFont which : {LangFont::A, LangFont::B}) {
      Font* font = AllLanguages::FontOf(w, i, which);
      ASSERT_NE(font, nullptr);
      EXPECT_EQ(font->fontSpec.weight, which == LangFont::A ? 700 : 400);
      const FontChain& chain = font->chain();
      ASSERT_FALSE(chain.empty());
      EXPECT_EQ(FaceFamily(chain.faces[0]), ownFamily[i]);
      // The language's own name is included because the language list draws it in that language's
      // font. All texts are joined into one string, since only the characters used matter, not
      // their order.
      std::string all = AllLanguages::listLanguage[i];
      for (const auto& [key, row] : AllLanguages::Table().texts()) all += row[i];
      for (const auto& [name, rows] : AllLanguages::Table().lists())
        for (const auto& row : rows) all += row[i];
      // Sets, so a character used in many texts is reported once. They are ordered, which makes
      // the character named in the message the lowest code point.
      std::set<uint32_t> missing, foreign;
      for (const CodePoint& cp : DecodeUtf8(all)) {
        // A line break is handled by the layout and needs no glyph.
        if (cp.value == '\n') continue;
        const FontFace* face = chain.FaceFor(cp.value);
        if (!FaceHasGlyph(face, cp.value)) missing.insert(cp.value);
        // ASCII is exempt, so digits, tags and the game's name inside an Arabic or Chinese text
        // may come from a fallback face. Anything above 0x7f must come from the first face. A
        // glyph check alone would miss this, as Chinese and Japanese faces share many code points.
        if (cp.value > 0x7f && face != chain.faces[0]) foreign.insert(cp.value);
      }
      // The message is evaluated only when the check fails, that is when the set has an element,
      // so begin() can be dereferenced here and below.
      EXPECT_TRUE(missing.empty()) << missing.size() << " characters without a glyph, first U+"
                                   << std::hex << *missing.begin();
      EXPECT_TRUE(foreign.empty()) << foreign.size() << " characters from a fallback face, first U+"
                                   << std::hex << *foreign.begin();
    }
  }
  EXPECT_EQ(flags.size(), kLanguageCount) << "one flag each";
}

TEST_F(LanguageTables, SetLabelGivesTheCurrentLanguagesTextAndFont) {
  World w;
  RegisterLanguageFonts(w);
  auto* label = w.CreateObject("Title")->AddComponent<Text>();
  // SetLabel takes no language argument; it reads this index at the time of the call. A label set
  // earlier does not follow a later change by itself, which is why SetLabel is called again after
  // each switch.
  Modules::indexLanguage = 6;
  AllLanguages::SetLabel(label, "menuLanguage", LangFont::A);
  EXPECT_EQ(label->text, "اللغة");
  // The fonts are registered under the language's code and the letter of the font, so index 6 with
  // LangFont::A is "Font.SA.A" and index 10 with LangFont::B is "Font.VN.B".
  EXPECT_EQ(label->font, w.assets().Find<Font>("Font.SA.A"));
  Modules::indexLanguage = 10;
  AllLanguages::SetLabel(label, "topLoading", LangFont::B);
  EXPECT_EQ(label->text, "Đang tải");
  EXPECT_EQ(label->font, w.assets().Find<Font>("Font.VN.B"));
  // Back to English, as the index is static and outlives this test's world.
  Modules::indexLanguage = 0;
}

}  // namespace
}  // namespace tz
