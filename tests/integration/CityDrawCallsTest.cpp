// The city's content within the frame budget: the main scene in each theme (the rail yard,
// downtown, the harbour), the bot playing from the menu, makes at most 150 draw calls in
// every frame, counted headless by the null renderer as a window would make them. More
// scenery must go into the batches the city already draws (one per mesh, material and
// texture), not into new ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "engine/render/RenderSettings.h"
#include "support/HeadlessRun.h"

namespace tz {
namespace {

TEST(CityDrawCalls, EveryThemeStaysWithinTheBudgetWhileTheBotPlays) {
  for (int theme = 0; theme < 3; ++theme) {
    std::string dataDir = test::MakeTempDataDir();
    ASSERT_FALSE(dataDir.empty());
    client::Options o;
    o.headless = true;
    o.autopilot = true;
    o.scene = "main";
    o.seconds = 30.0;
    o.seed = 5;
    o.content = TZ_TEST_CONTENT_DIR;
    o.dataDir = dataDir;
    o.clock = "2026-03-05T10:00:00";
    o.scriptText = "0 set gameGuide \"NO\"\n0.2 set indexTypeTerrain " + std::to_string(theme) +
                   "\n29 dump end-of-run\n";
    std::vector<int> calls;
    o.frameDrawCalls = &calls;
    std::ostringstream sink;
    o.dumpStream = &sink;
    {
      client::ClientApp app(o);
      ASSERT_EQ(app.Run(), 0) << "theme " << theme;
    }
    std::filesystem::remove_all(dataDir);
    ASSERT_GE(calls.size(), 1700u) << "theme " << theme;
    int most = *std::max_element(calls.begin(), calls.end());
    EXPECT_LE(most, 150) << "theme " << theme;
    // The city is drawn in the run's last seconds: track, houses, trains, the hero.
    EXPECT_GE(calls.back(), 10) << "theme " << theme;
    // Its dump says it played there.
    EXPECT_NE(sink.str().find("\"indexTypeTerrain\":" + std::to_string(theme)), std::string::npos)
        << "theme " << theme;
  }
}

}  // namespace
}  // namespace tz
