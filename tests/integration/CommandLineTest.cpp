// The client's command line: values out of range are refused with a short message and exit
// code 2; a headless run with a script lasts until the script's last line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/HeadlessRun.h"
#include "unit/engine/net/LoopbackServer.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {

namespace {

struct ClientRun {
  int code = -1;
  std::string out;  // standard output and error
};

ClientRun Client(const std::string& args) {
  ClientRun r;
  std::string cmd = std::string(TZ_CLIENT_BIN) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

TEST(CommandLine, OutOfRangeValuesAreRefusedShortly) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--frame-dt 0", "--frame-dt: must be a number above 0"},
      {"--frame-dt 2", "--frame-dt: must be a number above 0 and at most 1"},
      {"--seconds -1", "--seconds: must be a number above 0"},
      {"--seed -5", "--seed: must be a whole number"},
      {"--seed 99999999999999999999999", "--seed: must be a whole number"},
      {"--at -1", "--at: must be a number at least 0"},
      {"--screen 1080", "--screen: must be WIDTHxHEIGHT, each 1 to 16384"},
      {"--screen 0x800", "--screen: must be WIDTHxHEIGHT"},
      {"--screen 480x800x2", "--screen: must be WIDTHxHEIGHT"},
      {"--screen 99999x800", "--screen: must be WIDTHxHEIGHT"},
  };
  for (const Case& c : cases) {
    ClientRun r = Client(std::string("--headless --scene flat ") + c.args);
    EXPECT_EQ(r.code, 2) << c.args << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
    EXPECT_LT(r.out.size(), 200u) << c.args << ": " << r.out;
  }
}

TEST(CommandLine, HeadlessScriptRunsToItsLastLine) {
  test::TempDir dir;
  std::string script = (dir.path() / "s.txt").string();
  { std::ofstream(script) << "0.5 dump early\n14.0 dump late\n"; }
  ClientRun r = Client("--headless --scene flat --data-dir " + (dir.path() / "data").string() +
                       " --script " + script + " --dump -");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("\"label\":\"late\""), std::string::npos);
  // Without a script the run still stops by itself after 10 s.
  ClientRun plain =
      Client("--headless --scene flat --data-dir " + (dir.path() / "data2").string() + " --dump -");
  ASSERT_EQ(plain.code, 0);
  EXPECT_NE(plain.out.find("\"t\":10."), std::string::npos) << plain.out.substr(0, 300);
}

TEST(CommandLine, TheDataFoldersSettingsFileSetsTheServiceAddressesAndRefusesOtherNames) {
  test::LoopbackServer service;
  std::atomic<int> posts{0};
  service.server.Post("/PostScoreTZ.php", [&](const httplib::Request&, httplib::Response& res) {
    ++posts;
    res.set_content("Done", "text/plain");
  });
  ASSERT_TRUE(service.Start());
  test::TempDir dir;
  std::filesystem::path data = dir.path() / "data";
  std::filesystem::create_directories(data);
  auto settings = [&](const std::string& text) { std::ofstream(data / "settings.ini") << text; };
  std::string run = "--headless --scene main --seconds 6 --data-dir " + data.string();
  // The menu's run reset posts the score to the service the file names...
  settings("score-service = \"" + service.Url("/") + "\"\n");
  ClientRun r = Client(run);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_GE(posts.load(), 1) << "the post went to the file's address";
  // ...unless the command line says otherwise.
  int before = posts;
  r = Client(run + " --score-service http://127.0.0.1:9/");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(posts.load(), before);
  // Only the deployment settings; anything else stops the start, named.
  for (const char* text : {"seconds = 5\n", "scor-service = \"http://x/\"\n"}) {
    settings(text);
    r = Client(run);
    EXPECT_EQ(r.code, 2) << text << r.out;
    EXPECT_NE(r.out.find(std::string(text).substr(0, 5)), std::string::npos) << r.out;
  }
  // A file named on the command line must exist.
  r = Client(run + " --settings " + (dir.path() / "none.ini").string());
  EXPECT_EQ(r.code, 2) << r.out;
}

}  // namespace tz
