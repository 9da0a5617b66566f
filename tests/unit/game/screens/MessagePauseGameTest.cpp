// The pause dialog on the flat scene: the stopped clock, the "Resume in" count that runs while
// it is stopped, the back key, and the way home.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "engine/ui/UiSystem.h"
#include "support/HeadlessRun.h"

namespace tz {
namespace {

using test::RunHeadless;

TEST(PauseDialog, StopsTheClockAndResumesAfterCountingThreeTwoOne) {
  for (const char* resume : {"press ButtonResume", "key back"}) {
    auto r = RunHeadless("flat",
                         std::string("0 set gameGuide \"NO\"\n") +
                             "0 set totalHeadStart 0\n0.5 call SetPanelShowItem "
                             "TypeItems.magnet null\n1.0 call pause.ShowMessageBox\n"
                             "1.0 swipe left\n1.5 dump paused\n3.0 dump still\n3.0 " +
                             resume +
                             "\n3.1 dump c3\n4.1 dump c2\n5.1 dump c1\n"
                             "5.95 dump last\n6.1 dump resumed\n6.6 dump running\n",
                         6.7);
    ASSERT_EQ(r.exitCode, 0) << resume;
    auto p = r.At("paused"), s = r.At("still");
    EXPECT_EQ(p["pause"]["timeScale"], 0.0);
    EXPECT_TRUE(p["pause"]["shown"].get<bool>());
    EXPECT_EQ(p["frame"].get<int>() + 90, s["frame"].get<int>()) << "frames go on";
    // Nothing of the run moves: the panel, the hero (its swipe came while paused), the chaser.
    EXPECT_EQ(p["panels"][0]["runTimeCool"], s["panels"][0]["runTimeCool"]);
    EXPECT_EQ(s["hero"]["x"], 0.0);
    EXPECT_EQ(p["chaser"]["buffer"], s["chaser"]["buffer"]);
    std::vector<std::string> counts;
    for (const char* l : {"c3", "c2", "c1"}) {
      auto d = r.At(l);
      EXPECT_EQ(d["pause"]["timeScale"], 0.0) << l;
      EXPECT_TRUE(d["pause"]["countShown"].get<bool>()) << l;
      counts.push_back(d["pause"]["count"].get<std::string>());
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"3", "2", "1"})) << resume;
    EXPECT_FALSE(r.Get("c2", "pause", "shown").get<bool>()) << "the dialog closed";
    EXPECT_EQ(r.Get("last", "pause", "timeScale"), 0.0) << "until the third call, 3 s on";
    auto go = r.At("resumed");
    EXPECT_EQ(go["pause"]["timeScale"], 1.0);
    EXPECT_FALSE(go["pause"]["countShown"].get<bool>());
    EXPECT_GT(r.Get("running", "panels", 0, "runTimeCool").get<int>(),
              s["panels"][0]["runTimeCool"].get<int>());
  }
}

TEST(PauseDialog, HomeBanksTheRunAndGoesBackToTheMenu) {
  auto r = RunHeadless("flat",
                       "0 set gameGuide \"NO\"\n0 set totalHeadStart 0\n"
                       "0.5 call SetPanelShowItem TypeItems.magnet null\n0.6 set coinPlayer 7\n"
                       "0.6 set scorePlayer 500\n0.6 set totalCoin 10\n0.6 set totalScore 100\n"
                       "1.0 call pause.ShowMessageBox\n1.5 dump paused\n2.0 press ButtonHome\n"
                       "2.1 dump home\n",
                       2.2);
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.Get("paused", "pause", "timeScale"), 0.0);
  auto h = r.At("home");
  EXPECT_EQ(h["pause"]["timeScale"], 1.0);
  EXPECT_FALSE(h["pause"]["shown"].get<bool>());
  EXPECT_EQ(h["Modules"]["totalCoin"], 17);
  EXPECT_EQ(h["Modules"]["totalScore"], 500.0);
  EXPECT_EQ(h["Modules"]["statusGame"], 0) << "back to the menu";
  EXPECT_TRUE(h["panels"].empty());
  // Both banked values are stored at once.
  bool coinSaved = false;
  for (auto& [k, v] : h["prefs"].items())
    if (v == 17 || v == "17") coinSaved = true;
  EXPECT_TRUE(coinSaved);
}

TEST(PauseDialog, OffersNoVideoShareWithoutARecorder) {
  // This build has no video recorder: the dialog opened from the run's pause button shows
  // resume and home only, and a press where the share button was finds nothing.
  auto r = RunHeadless("main",
                       "0 set gameGuide \"NO\"\n3.6 press ClickPlayGame\n7 press ButtonPause\n"
                       "7.2 dump paused\n7.3 press ButShareVideo\n7.4 dump pressed\n",
                       7.5);
  ASSERT_EQ(r.exitCode, 0);
  auto p = r.At("paused");
  EXPECT_TRUE(p["pause"]["shown"].get<bool>());
  nlohmann::json texts;
  for (auto& d : p["dialogs"])
    if (d["name"] == "mesPauseGame") texts = d["texts"];
  ASSERT_FALSE(texts.empty()) << p["dialogs"];
  for (auto& t : texts) EXPECT_EQ(t.get<std::string>().find("VIDEO"), std::string::npos) << t;
  EXPECT_TRUE(r.Get("pressed", "pause", "shown").get<bool>()) << "nothing was pressed";
}

TEST(PauseDialog, ItsPlateHoldsTheRowsThatShowWithNoEmptyRow) {
  // Measured on the laid-out screen once the dialog is open: the plate ends a margin below
  // the home button while the share-video row is hidden, and grows to hold that row when it
  // shows (a build with a recorder), the row then below home and inside the plate.
  struct Box {
    float top = 0, bottom = 0;  // canvas units, y up
  };
  std::optional<Box> plate, home, plateWithVideo, homeWithVideo, video;
  test::RunPlace place;
  place.onFrame = [&](World& w) {
    GameObject* dialog = w.Find("HUD/MesPauseGame");
    if (plate || !dialog || !dialog->activeInHierarchy()) return true;
    UiSystem& ui = UiSystem::Of(w);
    auto box = [&](const char* path) -> std::optional<Box> {
      const UiNode* n = ui.NodeOf(w.Find(path));
      if (!n) return std::nullopt;
      Vec4 b = n->Bounds();
      return Box{b.w, b.y};
    };
    ui.Layout();
    plate = box("HUD/MesPauseGame/Plate");
    home = box("HUD/MesPauseGame/Plate/ButtonHome");
    GameObject* share = w.Find("HUD/MesPauseGame/Plate/ButShareVideo");
    if (!share) return true;
    share->SetActive(true);
    ui.Layout();
    plateWithVideo = box("HUD/MesPauseGame/Plate");
    homeWithVideo = box("HUD/MesPauseGame/Plate/ButtonHome");
    video = box("HUD/MesPauseGame/Plate/ButShareVideo");
    share->SetActive(false);
    return true;
  };
  auto r = RunHeadless(
      place, "main", "0 set gameGuide \"NO\"\n3.6 press ClickPlayGame\n7 press ButtonPause\n", 7.5);
  ASSERT_EQ(r.exitCode, 0);
  ASSERT_TRUE(plate && home && plateWithVideo && homeWithVideo && video);
  float margin = home->bottom - plate->bottom;
  EXPECT_GT(margin, 0.0f);
  EXPECT_LT(margin, 100.0f) << "no empty row under the home button";
  EXPECT_LT(video->top, homeWithVideo->bottom) << "the share row comes after home";
  EXPECT_NEAR(video->bottom - plateWithVideo->bottom, margin, 0.5f);
  float grown = (plateWithVideo->top - plateWithVideo->bottom) - (plate->top - plate->bottom);
  EXPECT_NEAR(grown, homeWithVideo->bottom - video->bottom, 0.5f) << "the plate grows by the row";
}

TEST(PauseDialog, ASwipeThatStartsOnItsResumeButtonPressesNothing) {
  // The main scene paused by its button: a finger that swipes across the resume button (down
  // on it, up still over it) leaves the dialog open; a tap there resumes.
  const std::string open = "0 set gameGuide \"NO\"\n3.6 press ClickPlayGame\n7 press ButtonPause\n";
  std::optional<Vec2> centre;  // screen pixels
  float halfWidth = 0;
  test::RunPlace find;
  find.onFrame = [&](World& w) {
    GameObject* b = w.Find("HUD/MesPauseGame/Plate/ButtonResume");
    if (centre || !b || !b->activeInHierarchy()) return true;
    UiSystem& ui = UiSystem::Of(w);
    ui.Layout();
    Vec4 box = ui.NodeOf(b)->Bounds();
    centre =
        Vec2((box.x + box.z) * 0.5f, ui.canvasSize().y - (box.y + box.w) * 0.5f) * ui.canvasScale();
    halfWidth = (box.z - box.x) * 0.5f * ui.canvasScale();
    return true;
  };
  ASSERT_EQ(RunHeadless(find, "main", open, 7.5).exitCode, 0);
  ASSERT_TRUE(centre);
  const float across = 60.0f;  // past the game's swipe distance, still on the button
  ASSERT_GT(halfWidth, across + 10.0f);
  struct Case {
    const char* gesture;
    float to;
    bool stillPaused;
  } cases[] = {{"swipe", centre->x + across, true}, {"tap", centre->x, false}};
  for (const Case& c : cases) {
    char drag[96];
    std::snprintf(drag, sizeof drag, "7.5 drag %.1f %.1f %.1f %.1f 0.2\n", centre->x, centre->y,
                  c.to, centre->y);
    auto r = RunHeadless("main", open + "7.4 dump paused\n" + drag + "7.9 dump after\n", 8.0);
    ASSERT_EQ(r.exitCode, 0) << c.gesture;
    EXPECT_TRUE(r.Get("paused", "pause", "shown").get<bool>()) << c.gesture;
    EXPECT_EQ(r.Get("after", "pause", "shown").get<bool>(), c.stillPaused) << c.gesture;
  }
}

TEST(Counts, CoinsKeysAndBoxesSaturateAtTheTopOfTheirRange) {
  // Banking the run's coins, a key, a coin and a mystery box at the top of the range: each
  // stays at its maximum (and is saved so), none wraps round to a negative count.
  auto r = RunHeadless("flat",
                       "0 set gameGuide \"NO\"\n0.5 set coinPlayer 2147483647\n"
                       "0.5 set totalCoin 2147483640\n0.5 set totalKey 2147483647\n"
                       "0.5 set totalMysteryBox 2147483647\n"
                       "0.6 call hero.RunFunctionItem TypeItems.key 0 false\n"
                       "0.6 call hero.RunFunctionItem TypeItems.coin 0 false\n"
                       "0.6 call hero.RunFunctionItem TypeItems.mysteryBox 0 false\n"
                       "0.7 dump run\n1.0 call pause.ShowMessageBox\n1.5 press ButtonHome\n"
                       "1.6 dump home\n",
                       1.7);
  ASSERT_EQ(r.exitCode, 0);
  const int32_t top = 2147483647;
  auto run = r.Get("run", "Modules");
  EXPECT_EQ(run["totalKey"], top);
  EXPECT_EQ(run["coinPlayer"], top);
  EXPECT_EQ(run["totalMysteryBox"], top);
  auto home = r.At("home");
  EXPECT_EQ(home["Modules"]["totalCoin"], top);
  EXPECT_EQ(home["prefs"]["SaveCoin"], "2147483647");
  EXPECT_EQ(home["prefs"]["SaveKey"], "2147483647");
}

}  // namespace
}  // namespace tz
