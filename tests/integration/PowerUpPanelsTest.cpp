// The head-up display's timer panel of a power-up in the game itself (`--scene main`, the bot
// playing): it opens when the hero takes a magnet, and its end is the magnet's end.
#include <gtest/gtest.h>

#include <string>

#include "support/HeadlessRun.h"

namespace tz {
namespace {

constexpr int kMagnet = 3;  // TypeItems::magnet
constexpr int kPlay = 2;    // StatusGame::play

const nlohmann::json* PanelOf(const nlohmann::json& dump, int kind) {
  for (const auto& p : dump["panels"])
    if (p["kind"] == kind) return &p;
  return nullptr;
}

TEST(PowerUpPanels, TheMagnetsPanelOpensWithItAndItsEndEndsTheMagnet) {
  // Seed 3: the bot plays on through the magnet's whole time (5 to 10 s at level 0) and picks
  // up no other magnet meanwhile.
  std::string script =
      "0 set gameGuide \"NO\"\n"
      "14 call hero.RunFunctionItem TypeItems.magnet 0 false\n";
  for (int i = 0; i < 48; ++i) script += std::to_string(14.1 + i * 0.25) + " dump p\n";
  test::RunPlace place;
  place.autopilot = true;
  auto r = test::RunHeadless(place, "main", script, 26.0, 3);
  ASSERT_EQ(r.exitCode, 0);

  bool opened = false, ended = false;
  for (const auto& d : r.dumps) {
    if (d.value("label", "") != "p") continue;
    const nlohmann::json* panel = PanelOf(d, kMagnet);
    bool magnet = d["Modules"]["useMagnet"].get<bool>();
    if (!opened) {
      ASSERT_NE(panel, nullptr) << "the panel opens with the magnet, at t " << d["t"];
      EXPECT_TRUE(magnet);
      EXPECT_EQ((*panel)["icon"], "IconMagnet");
      EXPECT_FALSE((*panel)["closing"].get<bool>());
      EXPECT_GE((*panel)["totalTime"].get<int>(), 250) << "at least 5 s of 0.02 s steps";
      EXPECT_LE((*panel)["totalTime"].get<int>(), 500);
      opened = true;
      continue;
    }
    if (panel) {
      // While the panel counts, the magnet pulls.
      if (!(*panel)["closing"].get<bool>()) {
        EXPECT_TRUE(magnet) << "at t " << d["t"];
      }
      continue;
    }
    ASSERT_EQ(d["Modules"]["statusGame"], kPlay) << "the run went on past the magnet's end";
    EXPECT_FALSE(magnet) << "the panel's end ended the magnet, at t " << d["t"];
    ended = true;
    break;
  }
  EXPECT_TRUE(opened);
  EXPECT_TRUE(ended) << "the magnet's panel ended within 12 s";
}

}  // namespace
}  // namespace tz
