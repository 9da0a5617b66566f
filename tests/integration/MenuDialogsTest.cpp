// The menu's dialogs on the main scene, pressed as a finger would: missions, challenge,
// finding an opponent, free hoverboards and free keys open with their titles in the player's
// language and close by their close button or the back key; the review dialog comes by
// itself from the third game on, opens the store page through the device's opener and, once
// rated, never comes again (saved).
#include <gtest/gtest.h>

#include "engine/platform/OpenAddress.h"
#include "support/DumpDialogs.h"
#include "support/HeadlessRun.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

using nlohmann::json;

using test::Dialog;

bool Shows(const json* dialog, const std::string& text) {
  if (!dialog) return false;
  const json& t = (*dialog)["texts"];
  return std::find(t.begin(), t.end(), text) != t.end();
}

TEST(MenuDialogs, EachMenuButtonOpensItsDialogWhichClosesByButtonOrBackKey) {
  struct Case {
    const char *press, *dialog, *title;
  } cases[] = {{"ButtonMissionsClick", "missionsBox", "Collect items"},
               {"ButtonChallengeClick", "challengeBox", "Collect letters"},
               {"ButtonOnlineClick", "findOpponentsBox", "FIND OPPONENTS"},
               {"ButtonSkisMenuClick", "getSkisBox", "GET HOVERBOARD"},
               {"ButtonKeyMenuClick", "getKeysBox", "GET KEYS"}};
  std::string script = "0 set gameGuide \"NO\"\n";
  double t = 3.5;
  for (const Case& c : cases) {
    // Open, look, close by the back key; open again, close by its button.
    script += std::to_string(t) + " press " + c.press + "\n" + std::to_string(t + 0.3) + " dump " +
              c.dialog + "\n" + std::to_string(t + 0.4) + " key back\n" + std::to_string(t + 0.8) +
              " dump " + c.dialog + "-back\n" + std::to_string(t + 0.9) + " press " + c.press +
              "\n" + std::to_string(t + 1.2) + " press ButtonClose\n" + std::to_string(t + 1.6) +
              " dump " + c.dialog + "-closed\n";
    t += 2.0;
  }
  script += std::to_string(t) + " tap 240 560\n" + std::to_string(t + 3.5) + " dump playing\n";
  auto r = test::RunHeadless("main", script, t + 3.6);
  ASSERT_EQ(r.exitCode, 0);
  for (const Case& c : cases) {
    const json open = r.At(c.dialog);
    EXPECT_TRUE(Shows(Dialog(open, c.dialog), c.title)) << c.dialog;
    EXPECT_EQ(open["dialogs"].size(), 1u) << c.dialog;
    EXPECT_EQ(open["Modules"]["statusGame"], 0);
    EXPECT_TRUE(r.Get(std::string(c.dialog) + "-back", "dialogs").empty()) << c.dialog;
    EXPECT_TRUE(r.Get(std::string(c.dialog) + "-closed", "dialogs").empty()) << c.dialog;
  }
  EXPECT_EQ(r.Get("playing", "Modules", "statusGame"), 2) << "the menu still plays after them";
}

TEST(MenuDialogs, TheReviewPromptComesFromTheThirdGameUntilThePlayerRates) {
  std::vector<std::vector<std::string>> opened;
  SetAddressOpener([&](const std::vector<std::string>& argv) {
    opened.push_back(argv);
    return true;
  });
  test::TempDir dir;
  test::RunPlace place;
  place.dataDir = dir.path().string();
  // Two games: no prompt yet.
  auto early = test::RunHeadless(place, "main", "0 set totalUseGame 2\n5.5 dump menu\n", 5.6);
  // The third: the prompt, in Vietnamese; the rate button opens the store page.
  auto third = test::RunHeadless(place, "main",
                                 "0 set totalUseGame 3\n0 set indexLanguage 10\n5.5 dump prompt\n"
                                 "5.6 press ButtonRateClick\n6.2 dump rated\n",
                                 6.3);
  auto later = test::RunHeadless(place, "main", "5.5 dump menu\n", 5.6);
  SetAddressOpener(nullptr);
  ASSERT_EQ(early.exitCode, 0);
  ASSERT_EQ(third.exitCode, 0);
  ASSERT_EQ(later.exitCode, 0);
  json earlyMenu = early.At("menu"), promptDump = third.At("prompt"), laterMenu = later.At("menu");
  EXPECT_EQ(Dialog(earlyMenu, "rateBox"), nullptr);
  const json* prompt = Dialog(promptDump, "rateBox");
  ASSERT_TRUE(prompt);
  EXPECT_TRUE(Shows(prompt, "ĐÁNH GIÁ")) << "in the player's language";
  EXPECT_TRUE(Shows(prompt, "CHẤM ĐIỂM"));
  json rated = third.At("rated");
  EXPECT_EQ(Dialog(rated, "rateBox"), nullptr) << "closed after rating";
  EXPECT_EQ(rated["Modules"]["clickRate"], 1);
  EXPECT_EQ(rated["prefs"]["SaveRateGame"], "1");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0],
            (std::vector<std::string>{"xdg-open", "https://tramzoom.example/store?index=0"}));
  EXPECT_EQ(Dialog(laterMenu, "rateBox"), nullptr) << "rated once: no prompt again";
  EXPECT_EQ(laterMenu["Modules"]["clickRate"], 1);
}

}  // namespace
}  // namespace tz
