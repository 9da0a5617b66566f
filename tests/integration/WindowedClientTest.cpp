// The real client binary in a window on a private Xvfb: --screenshot at a moment of a
// fixed-step run, --seconds ending a wall-clock run with the last picture, and the refusal
// of a screenshot without GL.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/Image.h"
#include "support/GlesMode.h"
#include "support/HeadlessRun.h"
#include "support/VirtualScreen.h"

namespace tz {
namespace {

int RunClient(const std::string& args, const std::string& env = "") {
  std::string cmd = env + " " + TZ_CLIENT_BIN + " --content " TZ_TEST_CONTENT_DIR " " + args +
                    (test::WantGles() ? " --gles" : "") + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<Picture> ReadPng(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return DecodeImage(bytes);
}

class WindowedClient : public ::testing::Test {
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
  test::VirtualScreen screen_;
  std::string dir_;
};

TEST_F(WindowedClient, ScreenshotAtAMomentOfAFixedStepRun) {
  std::string shot = dir_ + "/track.png";
  ASSERT_EQ(RunClient("--scene track_test --frame-dt 0.0166667 --seconds 2 --at 1.5 --no-vsync"
                      " --screenshot " +
                      shot + " --data-dir " + dir_),
            0);
  std::optional<Picture> img = ReadPng(shot);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 480);
  EXPECT_EQ(img->height, 800);
  // Sky above (blue over red), the road below (grey: no channel far from the others).
  const uint8_t* top = &img->rgba[(10 * 480 + 240) * 4];
  const uint8_t* low = &img->rgba[(780 * 480 + 240) * 4];
  EXPECT_GT(top[2], top[0] + 20);
  EXPECT_LT(std::abs(int(low[0]) - int(low[2])), 40);
  EXPECT_NE(std::vector<uint8_t>(top, top + 3), std::vector<uint8_t>(low, low + 3));
}

TEST_F(WindowedClient, SecondsEndAWallClockRunWithItsLastPicture) {
  std::string shot = dir_ + "/last.png";
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RunClient("--scene flat --seconds 1.5 --screenshot " + shot + " --data-dir " + dir_),
            0);
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(took, 1.5) << "the wall clock decides the length";
  EXPECT_LT(took, 60.0);
  ASSERT_TRUE(ReadPng(shot));
}

// The main scene at the same moment of a fixed-step run on desktop GL and on OpenGL ES 3.0
// over EGL (Mesa): the same shaders with another version line draw the same picture, but
// for a few pixels that round differently.
TEST_F(WindowedClient, MainSceneOnGlesDrawsAsOnDesktopGl) {
  if (test::WantGles()) GTEST_SKIP() << "compares desktop GL with ES: run on desktop GL";
  auto shot = [&](const std::string& env, const std::string& extra, const std::string& name) {
    std::string file = dir_ + "/" + name;
    std::filesystem::remove(dir_ + "/preferences.txt");
    EXPECT_EQ(RunClient("--scene main --frame-dt 0.0333333 --seconds 6 --no-vsync --seed 4"
                        " --clock 2026-03-05T10:00:00 --screenshot " +
                            file + " --data-dir " + dir_ + extra,
                        env),
              0)
        << name;
    return ReadPng(file);
  };
  std::optional<Picture> gl = shot("", "", "gl.png");
  std::optional<Picture> es =
      shot("MESA_GLES_VERSION_OVERRIDE=3.0 SDL_VIDEO_X11_FORCE_EGL=1", " --gles", "es.png");
  ASSERT_TRUE(gl && es);
  ASSERT_EQ(gl->rgba.size(), es->rgba.size());
  // Textured surfaces are filtered a little differently by the two contexts (a step or two of
  // rounding); anything more than that counts as a difference.
  size_t differ = 0;
  int worst = 0;
  for (size_t i = 0; i < gl->rgba.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c)
      d = std::max(d, std::abs(int(gl->rgba[i + c]) - int(es->rgba[i + c])));
    if (d > 2) ++differ;
    worst = std::max(worst, d);
  }
  EXPECT_LT(differ, gl->rgba.size() / 4 / 1000) << differ << " pixels differ, at most by " << worst;
  EXPECT_LE(worst, 16);
}

TEST_F(WindowedClient, ScreenshotIsRefusedInAHeadlessRun) {
  std::string shot = dir_ + "/none.png";
  EXPECT_EQ(
      RunClient("--headless --scene flat --seconds 1 --screenshot " + shot + " --data-dir " + dir_),
      2);
  EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace tz

namespace tz {
namespace {

// The screens over the world, as a script's screenshots catch them: the menu's tap-to-play
// line, the save-me dialog's dark plate with its bright countdown, the settings' plate; and a
// screenshot asked of a headless run is refused.
TEST_F(WindowedClient, MenuSaveMeAndSettingsDrawOverTheWorld) {
  std::ofstream(dir_ + "/shots.txt")
      << "0 set gameGuide \"NO\"\n0 set totalKey 3\n"
      << "4.5 screenshot " << dir_ << "/menu.png\n"
      << "4.6 key back\n5.3 screenshot " << dir_ << "/settings.png\n5.4 key back\n6 tap 240 560\n"
      << "10 call hero.ColliderWithBarrier TypeFalling.front\n"
      << "11.8 screenshot " << dir_ << "/saveme.png\n";
  ASSERT_EQ(RunClient("--scene main --frame-dt 0.0166667 --seconds 12 --no-vsync --script " + dir_ +
                      "/shots.txt --data-dir " + dir_),
            0);
  auto at = [](const Picture& p, int x, int y) { return &p.rgba[(y * p.width + x) * 4]; };
  auto bright = [](const uint8_t* px) { return px[0] > 200 && px[1] > 200 && px[2] > 200; };
  std::optional<Picture> menu = ReadPng(dir_ + "/menu.png");
  ASSERT_TRUE(menu);
  int white = 0;  // "Tap to play" in white across the lower middle
  for (int y = 610; y < 650; ++y)
    for (int x = 140; x < 340; ++x) white += bright(at(*menu, x, y));
  EXPECT_GT(white, 300);
  for (const char* name : {"settings.png", "saveme.png"}) {
    std::optional<Picture> p = ReadPng(dir_ + "/" + name);
    ASSERT_TRUE(p) << name;
    const uint8_t* plate = at(*p, 60, 400);  // the dialog's dark blue plate
    EXPECT_GT(plate[2], plate[0]) << name;
    EXPECT_LT(plate[0], 80) << name;
  }
  std::optional<Picture> saveme = ReadPng(dir_ + "/saveme.png");
  const uint8_t* fill = at(*saveme, 270, 400);  // the countdown's light blue
  EXPECT_GT(fill[2], 200);
  EXPECT_GT(fill[1], 150);
}

// The screens in Arabic, Japanese and Vietnamese: the menu, the settings, the save-me dialog
// and the new-best page, each drawn with text (in its script's font) where the English one
// is; Arabic captions of the settings read from the right edge of their boxes, beside their
// buttons, where the others start at the left.
TEST_F(WindowedClient, ScreensInArabicJapaneseAndVietnamese) {
  auto at = [](const Picture& p, int x, int y) { return &p.rgba[(y * p.width + x) * 4]; };
  auto white = [](const uint8_t* px) { return px[0] > 200 && px[1] > 200 && px[2] > 200; };
  auto yellow = [](const uint8_t* px) { return px[0] > 200 && px[1] > 170 && px[2] < 120; };
  auto count = [&](const Picture& p, auto&& is, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += is(at(p, x, y));
    return n;
  };
  struct Case {
    const char* code;
    int index;
    bool rtl;
  };
  // Steps of 0.05 s: a third of the frames to draw, the same screens at the same moments.
  for (Case c : {Case{"SA", 6, true}, Case{"JP", 7, false}, Case{"VN", 10, false}}) {
    std::string base = dir_ + "/" + c.code;
    std::ofstream(base + ".txt")
        << "0 set gameGuide \"NO\"\n0 set bonusFirst 1\n0 set totalScore 5\n"
        << "0 set indexLanguage " << c.index << "\n4.5 screenshot " << base
        << "-menu.png\n4.6 key back\n5.3 screenshot " << base
        << "-settings.png\n5.4 key back\n6 tap 240 560\n"
        << "9 call hero.ColliderWithBarrier TypeFalling.front\n"
        << "10.6 screenshot " << base << "-saveme.png\n16 screenshot " << base << "-newbest.png\n";
    ASSERT_EQ(RunClient("--scene main --frame-dt 0.05 --seconds 16.2 --no-vsync --script " + base +
                        ".txt --data-dir " + dir_ + "/data" + c.code),
              0)
        << c.code;
    std::optional<Picture> menu = ReadPng(base + "-menu.png");
    std::optional<Picture> settings = ReadPng(base + "-settings.png");
    std::optional<Picture> saveme = ReadPng(base + "-saveme.png");
    std::optional<Picture> best = ReadPng(base + "-newbest.png");
    ASSERT_TRUE(menu && settings && saveme && best) << c.code;
    EXPECT_GT(count(*menu, white, 100, 380, 605, 655), 300) << c.code << ": tap to play";
    EXPECT_GT(count(*settings, white, 150, 330, 80, 120), 100) << c.code << ": the title";
    // The language row's caption: its box spans x 40..262 beside the language button.
    int left = count(*settings, white, 40, 120, 155, 190);
    int right = count(*settings, white, 180, 262, 155, 190);
    EXPECT_GT(left + right, 60) << c.code << ": the caption is drawn";
    if (c.rtl) {
      EXPECT_LT(left, 5) << "the Arabic caption ends at the right of its box";
      EXPECT_GT(right, 60);
    } else {
      EXPECT_GT(left, 30) << c.code << ": the caption starts at the left of its box";
    }
    const uint8_t* plate = at(*saveme, 60, 400);  // the save-me dialog's dark blue plate
    EXPECT_GT(plate[2], plate[0]) << c.code;
    EXPECT_GT(count(*saveme, white, 120, 360, 220, 265), 100) << c.code << ": save me";
    EXPECT_GT(count(*best, yellow, 40, 440, 95, 140), 200) << c.code << ": new best";
    EXPECT_GT(count(*best, white, 180, 300, 185, 250), 100) << c.code << ": its count";
  }
}

TEST(ClientScript, AScreenshotOfAHeadlessRunIsRefused) {
  auto r = test::RunHeadless("flat", "0.5 screenshot /tmp/never.png\n", 1.0);
  EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
}  // namespace tz
