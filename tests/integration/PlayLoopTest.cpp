// The playable loop on the main scene as a player meets it: the menu over the running world,
// tap to play, crashes, the save-me dialog taken with 1 then 2 keys, a third crash left to run
// out, the first-play bonus, the new-best page, the results, the menu and a second run; the
// saved progress after a restart; the settings dialog; presses a finger could not make; and
// the bot through the whole loop.
#include <gtest/gtest.h>

#include "engine/platform/OpenAddress.h"
#include "support/DumpDialogs.h"
#include "support/HeadlessRun.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

using nlohmann::json;

using test::Dialog;

TEST(PlayLoop, MenuPlayCrashSaveMeTwiceRunOutNewBestResultsMenuAndASecondRun) {
  test::TempDir dir;
  test::RunPlace place;
  place.dataDir = dir.path().string();
  const std::string crash = "call hero.ColliderWithBarrier TypeFalling.front\n";
  std::string script =
      "0 set gameGuide \"NO\"\n0 set totalKey 3\n0 set totalCoin 40\n"
      "3.5 dump menu\n"
      "3.6 tap 240 560\n"  // the menu's open area: tap to play
      "3.8 dump swing\n7 dump playing\n"
      "7 " +
      crash +
      "8.5 dump saveme1\n8.6 press ButtonSaveMeClick\n9 dump reborn1\n"
      "11 " +
      crash +
      "12.5 dump saveme2\n12.6 press ButtonSaveMe\n13 dump reborn2\n"
      "15 " +
      crash +
      "16.5 dump saveme3\n19.6 dump runout\n"
      "20 press ButtonCloseBox\n20.2 dump newbest\n"
      "21.5 press TapToContinue\n21.7 dump results\n"
      "22 press ButtonGoHomeClick\n22.2 dump menu2\n"
      "22.5 press ClickPlayGame\n26 dump run2\n";
  auto r = test::RunHeadless(place, "main", script, 26.5);
  ASSERT_EQ(r.exitCode, 0);

  auto menu = r.At("menu");
  EXPECT_EQ(menu["scene"], "main");
  EXPECT_EQ(menu["page"], "containMainGame");
  EXPECT_EQ(menu["layer"], "menu");
  EXPECT_EQ(menu["Modules"]["statusGame"], 0);
  EXPECT_EQ(menu["camera"]["animatorState"], "CameraMenuIdle");
  EXPECT_EQ(r.Get("swing", "camera", "animatorState"), "CameraMenuPlay") << "the tap swings it";
  auto playing = r.At("playing");
  EXPECT_EQ(playing["Modules"]["statusGame"], 2);
  EXPECT_EQ(playing["layer"], "play");
  EXPECT_GT(playing["Modules"]["scorePlayer"].get<float>(), 0.0f);

  // Save-me: the price doubles within the run, the keys owned go down, the run goes on.
  struct Step {
    const char *offer, *after;
    const char* price;
    int keysBefore, keysAfter;
  } steps[] = {{"saveme1", "reborn1", "1", 3, 2}, {"saveme2", "reborn2", "2", 2, 0}};
  for (const Step& s : steps) {
    auto o = r.At(s.offer);
    EXPECT_EQ(o["Modules"]["statusGame"], 5) << s.offer;
    const json* d = Dialog(o, "mesSaveMeBox");
    ASSERT_TRUE(d) << s.offer;
    EXPECT_EQ((*d)["price"], s.price);
    EXPECT_EQ((*d)["keys"], std::to_string(s.keysBefore));
    EXPECT_TRUE((*d)["counting"].get<bool>());
    EXPECT_EQ((*d)["totalTime"], 150) << "3 s of 0.02 s steps";
    EXPECT_NE(std::find((*d)["texts"].begin(), (*d)["texts"].end(), "Save me!"),
              (*d)["texts"].end());
    auto a = r.At(s.after);
    EXPECT_EQ(a["Modules"]["statusGame"], 2) << s.after;
    EXPECT_EQ(a["Modules"]["totalKey"], s.keysAfter);
    EXPECT_EQ(a["prefs"]["SaveKey"], std::to_string(s.keysAfter)) << "saved at once";
    EXPECT_EQ(Dialog(a, "mesSaveMeBox"), nullptr);
  }
  auto saveme3 = r.At("saveme3");
  const json* third = Dialog(saveme3, "mesSaveMeBox");
  ASSERT_TRUE(third);
  EXPECT_EQ((*third)["price"], "4");
  EXPECT_LT((*third)["fill"].get<float>(), 1.0f) << "the countdown runs";

  // Left to run out: the first run ever pays the first-play bonus before the results.
  auto out = r.At("runout");
  EXPECT_EQ(Dialog(out, "mesSaveMeBox"), nullptr);
  ASSERT_TRUE(Dialog(out, "bonusFirstBox"));
  EXPECT_EQ(out["Modules"]["bonusFirst"], 1);
  EXPECT_EQ(out["Modules"]["totalCoin"], 5040) << "the bonus first, the run's coins on closing";
  EXPECT_EQ(out["page"], "containMainGame");

  auto best = r.At("newbest");
  EXPECT_EQ(best["page"], "containHighScore");
  double score = best["Modules"]["scorePlayer"];
  EXPECT_DOUBLE_EQ(best["Modules"]["totalScore"].get<double>(), score);
  EXPECT_EQ(best["Modules"]["totalCoin"], 5040 + best["Modules"]["coinPlayer"].get<int>());
  EXPECT_TRUE(best["Modules"]["showScorePlay"].get<bool>());
  auto results = r.At("results");
  EXPECT_EQ(results["page"], "containAchievement");
  auto menu2 = r.At("menu2");
  EXPECT_EQ(menu2["page"], "containMainGame");
  EXPECT_EQ(menu2["layer"], "menu");
  EXPECT_EQ(menu2["Modules"]["statusGame"], 0);
  EXPECT_EQ(menu2["Modules"]["scorePlayer"], 0.0) << "the run was reset";
  auto run2 = r.At("run2");
  EXPECT_EQ(run2["Modules"]["statusGame"], 2);
  EXPECT_EQ(run2["Modules"]["timeSaveMe"], 0);

  // A restart on the same data: the wallet, the best score, the bonus and the place stay.
  int coins = results["Modules"]["totalCoin"];
  auto again = test::RunHeadless(place, "main", "3.5 dump start\n", 3.6);
  ASSERT_EQ(again.exitCode, 0);
  auto s = again.At("start");
  EXPECT_EQ(s["Modules"]["totalCoin"], coins);
  EXPECT_EQ(s["Modules"]["totalKey"], 0);
  EXPECT_NEAR(s["Modules"]["totalScore"].get<double>(), score, 0.5) << "saved as a whole number";
  EXPECT_EQ(s["Modules"]["bonusFirst"], 1);
  EXPECT_EQ(s["Modules"]["indexRunTerrain"], results["Modules"]["indexRunTerrain"]);
  EXPECT_EQ(s["page"], "containMainGame");
}

TEST(PlayLoop, NotEnoughKeysHandsOverToTheKeysDialogAndWithoutANewBestTheResultsFollow) {
  std::string script =
      "0 set gameGuide \"NO\"\n0 set totalKey 0\n0 set bonusFirst 1\n0 set totalScore 1000000\n"
      "3.6 press ClickPlayGame\n7 call hero.ColliderWithBarrier TypeFalling.front\n"
      "8.5 press ButtonSaveMeClick\n8.7 dump keys\n9 press ButtonCancel\n9.2 dump over\n";
  auto r = test::RunHeadless("main", script, 9.5);
  ASSERT_EQ(r.exitCode, 0);
  auto k = r.At("keys");
  EXPECT_EQ(Dialog(k, "mesSaveMeBox"), nullptr) << "the save-me dialog stopped and closed";
  const json* d = Dialog(k, "mesNotEnoughKey");
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["price"], "NEED KEYS: 1");
  EXPECT_EQ((*d)["keys"], "0");
  auto o = r.At("over");
  EXPECT_TRUE(o["dialogs"].empty());
  EXPECT_EQ(o["page"], "containAchievement") << "no bonus (already paid), no new best";
}

TEST(PlayLoop, SettingsApplyAndSaveAtOnceAndThePrivacyPageOpensThroughTheOpener) {
  std::vector<std::vector<std::string>> opened;
  SetAddressOpener([&](const std::vector<std::string>& argv) {
    opened.push_back(argv);
    return true;
  });
  std::string script =
      "3.5 key back\n3.8 dump open\n"
      "4.0 press ButtonReducedEffects\n4.1 dump fx1\n4.2 press ButtonReducedEffects\n4.3 dump fx2\n"
      "4.4 press ButtonReducedEffects\n4.5 dump fx3\n"
      "4.6 press ButtonVolumeATClick\n4.7 dump soundOff\n4.8 press ButtonVolumeATClick\n"
      "4.9 dump soundOn\n5.0 press ButtonCurvedWorld\n5.1 press ButtonCountryEnemy\n"
      "5.2 press ButtonPrivacyPolicy\n5.3 dump other\n"
      "5.5 key back\n6.0 dump closed\n"
      "6.2 press ClickPlayGame\n6.3 dump settingsClosedPlay\n"
      "7.0 press ButtonQuitGame\n"  // hidden now: nothing happens
      "9.5 dump still\n";
  auto r = test::RunHeadless("main", script, 9.6);
  SetAddressOpener(nullptr);
  ASSERT_EQ(r.exitCode, 0);
  auto open = r.At("open");
  const json* d = Dialog(open, "mesSetting");
  ASSERT_TRUE(d) << "the back key on the menu opens the settings";
  auto texts = (*d)["texts"];
  EXPECT_NE(std::find(texts.begin(), texts.end(), "SETTINGS"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "EN"), texts.end());
  // The effects level cycles 2, 1, 0 with its label, each saved at once.
  struct Fx {
    const char* label;
    int level;
    const char* shown;
  } fx[] = {{"fx1", 2, "Low"}, {"fx2", 1, "Medium"}, {"fx3", 0, "High"}};
  for (const Fx& f : fx) {
    auto x = r.At(f.label);
    EXPECT_EQ(x["Modules"]["reducedEffect"], f.level);
    EXPECT_EQ(x["prefs"]["SaveReducedEffect"], std::to_string(f.level));
    const json* setting = Dialog(x, "mesSetting");
    ASSERT_TRUE(setting) << f.label;
    auto t = (*setting)["texts"];
    EXPECT_NE(std::find(t.begin(), t.end(), f.shown), t.end()) << f.label;
  }
  // Sound effects off: that press plays no click; on again: it does.
  auto clicks = [](const json& dump) {
    int n = 0;
    for (const json& s : dump["sounds"]) n += s["clip"] == "Button";
    return n;
  };
  EXPECT_EQ(r.Get("soundOff", "Modules", "volumeAction"), 0);
  EXPECT_EQ(clicks(r.At("soundOff")), 0);
  EXPECT_EQ(r.Get("soundOn", "Modules", "volumeAction"), 1);
  EXPECT_EQ(clicks(r.At("soundOn")), 1);
  auto o = r.At("other");
  EXPECT_EQ(o["Modules"]["curvedWorld"], 0);
  EXPECT_EQ(o["prefs"]["SaveCurvedWorld"], "0");
  EXPECT_EQ(o["Modules"]["countryEnemy"], 0);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], (std::vector<std::string>{"xdg-open", "https://tramzoom.example/privacy"}));
  auto closed = r.At("closed");
  EXPECT_EQ(Dialog(closed, "mesSetting"), nullptr) << "the back key closes it";
  EXPECT_EQ(r.Get("closed", "Modules", "statusGame"), 0);
  EXPECT_EQ(r.Get("still", "Modules", "statusGame"), 2) << "a hidden quit button does nothing";
}

TEST(PlayLoop, PressesAFingerCouldNotMakeDoNothing) {
  // A hidden dialog's button, a hidden page's, the pause dialog's while it is closed.
  auto r = test::RunHeadless("main",
                             "0 set gameGuide \"NO\"\n3.5 press ButtonSaveMeClick\n"
                             "3.6 press TapToContinue\n3.7 press ButtonHomeClick\n3.8 dump d\n",
                             4.0);
  ASSERT_EQ(r.exitCode, 0);
  auto d = r.At("d");
  EXPECT_EQ(d["Modules"]["statusGame"], 0);
  EXPECT_EQ(d["page"], "containMainGame");
  EXPECT_TRUE(d["dialogs"].empty());
  // A button covered by an open dialog is not reachable either: the shop under the settings.
  auto covered = test::RunHeadless(
      "main", "3.5 press ButtonSettingClick\n3.9 press ButtonShopClick\n4.0 dump d\n", 4.2);
  ASSERT_EQ(covered.exitCode, 0);
  EXPECT_EQ(covered.Get("d", "page"), "containMainGame");
  auto coveredDump = covered.At("d");
  EXPECT_TRUE(Dialog(coveredDump, "mesSetting"));
  // A name no button has stops the script.
  auto unknown = test::RunHeadless("main", "3.5 press NoSuchButton\n", 4.0);
  EXPECT_EQ(unknown.exitCode, 2);
}

TEST(PlayLoop, TheBotPlaysTheWholeLoopFromTheMenu) {
  // Two mystery boxes wait (set once the saved progress is read): the first run's end passes
  // through their page before the results. Few keys, so that the bot's crashes end its runs
  // and it goes round the loop several times.
  std::string script = "5 set totalMysteryBox 2\n5 set totalKey 0\n";
  for (int s = 10; s <= 400; s += 10)
    script += std::to_string(s) + " dump s" + std::to_string(s) + "\n";
  test::RunPlace place;
  place.autopilot = true;
  auto r = test::RunHeadless(place, "main", script, 400.5, 4);
  ASSERT_EQ(r.exitCode, 0);
  auto end = r.At("end");
  ASSERT_TRUE(end["loop"].is_object());
  EXPECT_GE(end["loop"]["plays"].get<int>(), 2);
  EXPECT_GE(end["loop"]["results"].get<int>(), 1) << "results back to the menu";
  EXPECT_GE(end["autopilot"]["runs"].get<int>(), 2);
  std::set<std::string> pages;
  for (const json& d : r.dumps)
    if (d["page"].is_string()) pages.insert(d["page"].get<std::string>());
  EXPECT_TRUE(pages.count("containMainGame"));
  EXPECT_TRUE(pages.count("containOpenBox"));
  EXPECT_GE(end["loop"]["boxTaps"].get<int>(), 4) << "two boxes opened, each tapped on";
  EXPECT_EQ(end["Modules"]["totalMysteryBox"].get<int>(), 0);
}

}  // namespace
}  // namespace tz
