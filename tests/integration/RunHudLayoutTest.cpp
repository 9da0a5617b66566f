// The head-up display of a run in the main scene with a rival from a real score service on
// loopback: the rival marker (its picture and the points still to beat) and the run's score,
// coins and multiplier share the top of the screen without covering each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "engine/ui/UiSystem.h"
#include "game/core/Modules.h"
#include "support/AvatarFixtures.h"
#include "support/HeadlessRun.h"
#include "support/ScoreProcess.h"

namespace fs = std::filesystem;

namespace tz::test {
namespace {

bool Overlap(const Vec4& a, const Vec4& b) {
  return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

TEST(RunHud, TheRivalMarkerAndTheScoreColumnDoNotOverlap) {
  std::string dir = NewTempFolder("tz-hud");
  ScoreProcess s;
  ASSERT_TRUE(s.Start({"--data-dir", dir}));
  // A rival far ahead, so the marker counts down a long number.
  for (const char* country : {"Null", "US", "GB", "VN"})
    ASSERT_EQ(s.Post("/PostScoreTZ.php", std::string("table=useTramzoom&idUser=far") + country +
                                             "&name=Katarina&avatar=Null&score=987654321"
                                             "&country=" +
                                             country + "&win=0&lose=0&fail=0"),
              "Done");
  const char* column[] = {"ScorePlay", "CoinIcon", "CoinPlay", "XPointPlay"};
  const std::string ui = "Screens/ContainMainGame/ContainUIPlay/";
  for (auto [w, h] : {std::pair{480, 800}, std::pair{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    RunPlace place;
    place.dataDir = dir + "/client" + std::to_string(w);
    fs::create_directories(place.dataDir);
    std::ofstream(fs::path(place.dataDir) / "device-id") << kTestDeviceId << "\n";
    place.scoreService = "http://127.0.0.1:" + std::to_string(s.port()) + "/";
    place.screenWidth = w;
    place.screenHeight = h;
    int framesSeen = 0;
    std::string marker;
    std::map<std::string, Vec4> overlaps;
    place.onFrame = [&](World& world) {
      GameObject* pill = world.Find(ui + "PanelHighScoreNow");
      if (Modules::statusGame != StatusGame::play || !pill || !pill->activeInHierarchy())
        return true;
      UiSystem& layout = UiSystem::Of(world);
      layout.Layout();
      const UiNode* p = layout.NodeOf(pill);
      if (!p) return true;
      ++framesSeen;
      if (auto* t = world.Find(ui + "PanelHighScoreNow/TextHighScore"))
        if (auto* text = t->GetComponent<Text>()) marker = text->text;
      for (const char* name : column)
        if (const UiNode* n = layout.NodeOf(world.Find(ui + name));
            n && Overlap(p->Bounds(), n->Bounds()))
          overlaps[name] = n->Bounds();
      return true;
    };
    auto r = RunHeadless(place, "main", "0 set gameGuide \"NO\"\n3.6 press ClickPlayGame\n", 14);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_GT(framesSeen, 100) << "the marker shows during the run";
    EXPECT_GE(marker.size(), 8u) << "a long count to the rival: " << marker;
    for (const auto& [name, box] : overlaps) ADD_FAILURE() << "the rival marker covers " << name;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace tz::test
