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
#include "support/HeadlessRun.h"
#include "support/VirtualScreen.h"

namespace tz {
namespace {

int RunClient(const std::string& args) {
  std::string cmd = std::string(TZ_CLIENT_BIN) + " --content " TZ_TEST_CONTENT_DIR " " + args +
                    " >/dev/null 2>&1";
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

TEST_F(WindowedClient, ScreenshotIsRefusedInAHeadlessRun) {
  std::string shot = dir_ + "/none.png";
  EXPECT_EQ(
      RunClient("--headless --scene flat --seconds 1 --screenshot " + shot + " --data-dir " + dir_),
      2);
  EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace tz
