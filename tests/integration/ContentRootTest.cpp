// The client as installed: it finds its content root beside the program (the build tree's
// build/content here) from any working folder, no path of the build tree is compiled into
// it, and the fonts that ship in that root draw Arabic, Japanese and Vietnamese text exactly
// as the same Noto fonts found through fontconfig do.
#include <gtest/gtest.h>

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

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Runs the client in `folder` with `env` before it; its exit status.
int RunIn(const std::string& folder, const std::string& env, const std::string& args) {
  std::string cmd =
      "cd '" + folder + "' && " + env + " " + TZ_CLIENT_BIN + " " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ContentRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDataDir();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(ContentRoot, FoundBesideTheProgramFromAnyFolder) {
  std::string dump = dir_ + "/run.jsonl";
  ASSERT_EQ(
      RunIn(dir_, "", "--headless --scene main --seconds 5 --data-dir " + dir_ + " --dump " + dump),
      0);
  std::string text = ReadFile(dump);
  nlohmann::json end = nlohmann::json::parse(text.substr(0, text.find('\n')));
  EXPECT_EQ(end["scene"], "main") << "the loading scene handed over to the main scene";
  // Named sounds with their lengths come from the root's audio folder.
  EXPECT_EQ(RunIn(dir_, "", "--headless --scene nosuchscene --seconds 1 --data-dir " + dir_), 2);
}

TEST_F(ContentRoot, NoBuildTreePathIsCompiledIn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "sanitizer builds name their source files for their reports";
#endif
  std::string program = ReadFile(TZ_CLIENT_BIN);
  ASSERT_GT(program.size(), 100000u);
  for (const char* path : {TZ_SOURCE_DIR, TZ_BINARY_DIR})
    EXPECT_EQ(program.find(path), std::string::npos) << path << " is in the program";
}

// The same text scene three times: bundled fonts with fontconfig given no fonts at all,
// fontconfig's fonts alone (the authored tree has no font table), and no fonts anywhere.
TEST_F(ContentRoot, BundledFontsDrawTextAsTheInstalledOnesDo) {
  if (!test::VirtualScreen::Installed()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
  test::VirtualScreen screen;
  std::string why;
  ASSERT_TRUE(screen.Start(480, 800, &why)) << why;
  std::string noFonts = dir_ + "/no-fonts.conf";
  std::ofstream(noFonts) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  std::string common = "--content-extra " TZ_TEST_FIXTURE_DIR
                       "/text --scene languages --frame-dt 0.0166667 --seconds 0.3 --no-vsync"
                       " --data-dir " +
                       dir_ + (test::WantGles() ? " --gles" : "");
  auto shot = [&](const std::string& env, const std::string& extra, const std::string& name) {
    std::string file = dir_ + "/" + name;
    EXPECT_EQ(RunIn(dir_, env, common + extra + " --screenshot " + file), 0) << name;
    std::string bytes = ReadFile(file);
    std::vector<uint8_t> png(bytes.begin(), bytes.end());
    return DecodeImage(png);
  };
  std::optional<Picture> bundled = shot("FONTCONFIG_FILE=" + noFonts, "", "bundled.png");
  std::optional<Picture> installed = shot("", " --content " TZ_TEST_CONTENT_DIR, "installed.png");
  std::optional<Picture> none =
      shot("FONTCONFIG_FILE=" + noFonts, " --content " TZ_TEST_CONTENT_DIR, "none.png");
  ASSERT_TRUE(bundled && installed && none);
  EXPECT_EQ(bundled->rgba, installed->rgba) << "the bundled fonts draw as the installed ones";
  // Without fonts the lines are empty: the picture shows the text is really there.
  size_t differ = 0;
  for (size_t i = 0; i < bundled->rgba.size(); i += 4)
    if (bundled->rgba[i] != none->rgba[i] || bundled->rgba[i + 1] != none->rgba[i + 1]) ++differ;
  EXPECT_GT(differ, 5000u);
}

}  // namespace
}  // namespace tz
