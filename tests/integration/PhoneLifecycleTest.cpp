// The phone's lifecycle on a desktop, through the same events a phone sends: going to the
// background pauses the run as the back key does and flushes the saved progress, coming back
// lets no time jump into the simulation, and a lost GL context is rebuilt so the picture is
// the same as without the loss. Windowed runs use SDL's own queue (the script's `app`
// command pushes SDL's app events; a second thread brings the app back as the system does).
// With TZ_TEST_GLES=1 the windows ask for OpenGL ES 3.0 only.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "client/ClientApp.h"
#include "engine/platform/Image.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Window.h"
#include "game/core/SaveLoadData.h"
#include "support/GlesMode.h"
#include "support/HeadlessRun.h"
#include "support/VirtualScreen.h"

namespace tz {
namespace {

// A dump stream that hands each finished line to a callback while the run goes on.
class LineStream : public std::streambuf {
 public:
  explicit LineStream(std::function<void(const nlohmann::json&)> onLine)
      : onLine_(std::move(onLine)) {}
  std::vector<nlohmann::json> lines;

 protected:
  int overflow(int c) override {
    if (c == '\n') {
      lines.push_back(nlohmann::json::parse(line_));
      onLine_(lines.back());
      line_.clear();
    } else if (c != EOF) {
      line_ += static_cast<char>(c);
    }
    return c;
  }

 private:
  std::function<void(const nlohmann::json&)> onLine_;
  std::string line_;
};

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

client::Options BaseOptions(const std::string& dataDir, const std::string& scene) {
  client::Options o;
  o.content = TZ_TEST_CONTENT_DIR;
  o.dataDir = dataDir;
  o.clock = "2026-03-05T10:00:00";
  o.scene = scene;
  o.seed = 3;
  return o;
}

// Headless: the event goes straight to the frame. A change the store holds but has not
// written (a flush that failed before, say) is on disk right after the background.
TEST(PhoneLifecycle, BackgroundPausesTheRunAndFlushesTheProgress) {
  std::string dir = test::MakeTempDataDir();
  ASSERT_FALSE(dir.empty());
  std::string onDiskAfter;
  LineStream sink([&](const nlohmann::json& d) {
    if (d["label"] == "before")
      game::SaveLoadData::GetPreferences()->SetString("PendingChange", "kept");
    if (d["label"] == "after")
      onDiskAfter = ReadFile(std::filesystem::path(dir) / "preferences.txt");
  });
  std::ostream out(&sink);
  client::Options o = BaseOptions(dir, "flat");
  o.headless = true;
  o.seconds = 2.0;
  o.scriptText =
      "1.0 dump before\n1.0 app background\n1.2 dump after\n1.5 key back\n1.8 dump back\n";
  o.dumpStream = &out;
  {
    client::ClientApp app(o);
    ASSERT_EQ(app.Run(), 0);
  }
  std::filesystem::remove_all(dir);
  ASSERT_EQ(sink.lines.size(), 4u);
  const nlohmann::json &before = sink.lines[0], &after = sink.lines[1], &back = sink.lines[2];
  EXPECT_FALSE(before["pause"]["shown"]);
  EXPECT_EQ(before["pause"]["timeScale"], 1.0);
  EXPECT_TRUE(after["pause"]["shown"]) << "the pause dialog opens as for the back key";
  EXPECT_EQ(after["pause"]["timeScale"], 0.0);
  EXPECT_NE(onDiskAfter.find("s PendingChange kept"), std::string::npos) << onDiskAfter;
  // The back key then resumes from the dialog, as after a back-key pause.
  EXPECT_FALSE(back["pause"]["shown"]);
  EXPECT_TRUE(back["pause"]["countShown"]);
}

// The game itself: a run the bot plays is paused by going away; on the menu nothing opens
// (the back key there would open the settings), so the player comes back to the menu.
TEST(PhoneLifecycle, MainScenePausesARunAndLeavesTheMenu) {
  struct Case {
    bool autopilot;
    double at;
    bool paused;
  } cases[] = {{true, 10.0, true}, {false, 5.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.autopilot ? "run" : "menu");
    test::RunPlace place;
    place.autopilot = c.autopilot;
    std::string at = std::to_string(c.at);
    test::RunResult r = test::RunHeadless(
        place, "main", at + " app background\n" + std::to_string(c.at + 0.5) + " dump away\n",
        c.at + 1.0);
    ASSERT_EQ(r.exitCode, 0);
    nlohmann::json away = r.At("away");
    ASSERT_FALSE(away.is_null());
    EXPECT_EQ(away["scene"], "main");
    EXPECT_EQ(away["Modules"]["statusGame"], c.paused ? 2 : 0);
    EXPECT_EQ(away["pause"]["shown"], c.paused);
    EXPECT_EQ(away["pause"]["timeScale"], c.paused ? 0.0 : 1.0);
  }
}

class WindowedLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::VirtualScreen::Installed()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    std::string why;
    ASSERT_TRUE(screen_.Start(480, 800, &why)) << why;
    dir_ = test::MakeTempDataDir();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  client::Options Windowed(const std::string& scene) {
    client::Options o = BaseOptions(dir_, scene);
    o.vsync = false;
    o.gles = test::WantGles();
    return o;
  }
  test::VirtualScreen screen_;
  std::string dir_;
};

// On the wall clock: the app goes away at 0.5 s of play and a second thread brings it back
// 2.5 s of wall time later. The run is paused when it comes back, and the time away reaches
// neither the script's clock nor the world: the run still plays its last second after it.
TEST_F(WindowedLifecycle, TimeAwayDoesNotReachTheSimulation) {
  std::vector<nlohmann::json> d;
  auto start = std::chrono::steady_clock::now();
  std::atomic<bool> away{false}, done{false};
  // The dump beside the background command is written in the frame before the app is away
  // (SDL's events arrive with the next one).
  LineStream watch([&](const nlohmann::json& line) {
    d.push_back(line);
    if (line["label"] == "away") away = true;
  });
  std::ostream out(&watch);
  client::Options o = Windowed("flat");
  o.seconds = 1.5;
  o.scriptText = "0.5 app background\n0.5 dump away\n1.0 dump later\n";
  o.dumpStream = &out;
  // The system: once the app is away it stays there 2.5 s, then comes back.
  std::thread system([&] {
    while (!done && !away) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    Window::PushAppEvent(AppEvent::Foreground);
  });
  int exitCode = -1;
  {
    client::ClientApp app(o);
    exitCode = app.Run();
  }
  done = true;
  system.join();
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(exitCode, 0);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_FALSE(d[0]["pause"]["shown"]);
  EXPECT_TRUE(d[1]["pause"]["shown"]) << "paused by going away, still paused after coming back";
  EXPECT_EQ(d[1]["pause"]["timeScale"], 0.0);
  EXPECT_GE(d[2]["t"].get<double>(), 1.5 - 1e-6);
  // The 2.5 s away would put the last dump at 4.0 s or later; a slow last frame on a loaded
  // machine may add a few tenths, no more.
  EXPECT_LT(d[2]["t"].get<double>(), 2.5) << "the time away must not jump the clock";
  EXPECT_GE(took, 2.5 + 1.0) << "the run stood still while away";
}

// The main scene's picture at 6 s, once as is and once with the context lost at 5 s: the
// new renderer makes meshes, textures and glyph atlases again from the CPU-side data.
TEST_F(WindowedLifecycle, LostContextIsRebuiltToTheSamePicture) {
  auto shoot = [&](const std::string& script, const std::string& name) {
    client::Options o = Windowed("main");
    o.fixedStepWindowed = true;
    o.frameDt = 1.0 / 30.0;
    o.seconds = 6.0;
    o.screenshotAt = 6.0;
    o.screenshot = dir_ + "/" + name;
    o.scriptText = script.empty() ? "# nothing\n" : script;
    std::ostringstream sink;
    o.dumpStream = &sink;
    // Each run on a fresh store, so both start alike.
    std::filesystem::remove(dir_ + "/preferences.txt");
    client::ClientApp app(o);
    EXPECT_EQ(app.Run(), 0);
    std::string bytes = ReadFile(o.screenshot);
    std::vector<uint8_t> png(bytes.begin(), bytes.end());
    return DecodeImage(png);
  };
  std::optional<Picture> plain = shoot("", "plain.png");
  std::optional<Picture> rebuilt = shoot("5.0 app contextlost\n", "rebuilt.png");
  ASSERT_TRUE(plain && rebuilt);
  ASSERT_EQ(plain->rgba.size(), rebuilt->rgba.size());
  size_t differ = 0;
  for (size_t i = 0; i < plain->rgba.size(); i += 4)
    if (std::memcmp(&plain->rgba[i], &rebuilt->rgba[i], 3) != 0) ++differ;
  EXPECT_EQ(differ, 0u) << "pixels that differ after the rebuild";
}

}  // namespace
}  // namespace tz
