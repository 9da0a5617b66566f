// Two real windowed clients on one machine, each on its own data folder with the embedded
// score service: each runs a service of its own on its own loopback port, and the first one
// quitting leaves the second one's service answering.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/ChildProcess.h"
#include "support/GlesMode.h"
#include "support/HeadlessRun.h"
#include "support/VirtualScreen.h"

namespace tz::test {
namespace {

// A windowed client of the flat scene with the embedded service, dumping the registry once it
// runs; it keeps running (wall clock) until stopped.
struct WindowedClient {
  std::string dir = MakeTempDataDir();
  ChildProcess process;
  std::string base;  // its score service's address, from the dump

  bool Start() {
    if (dir.empty()) return false;
    std::string script = dir + "/script.txt";
    std::ofstream(script) << "0.5 dump up\n";
    std::vector<std::string> argv = {TZ_CLIENT_BIN,
                                     "--content",
                                     TZ_TEST_CONTENT_DIR,
                                     "--scene",
                                     "flat",
                                     "--data-dir",
                                     dir,
                                     "--score-service",
                                     "embedded",
                                     "--script",
                                     script,
                                     "--dump",
                                     "-",
                                     "--seconds",
                                     "120",
                                     "--no-vsync"};
    if (WantGles()) argv.push_back("--gles");
    if (!process.Start(argv, -1, -1, dir + "/client.err")) return false;
    while (auto line = process.ReadLine(std::chrono::seconds(60))) {
      auto j = nlohmann::json::parse(*line, nullptr, false);
      if (j.is_object() && j.contains("Modules")) {
        base = j["Modules"].value("scoreServiceBase", "");
        return true;
      }
    }
    return false;
  }
  int port() const {
    const std::string prefix = "http://127.0.0.1:";
    return base.rfind(prefix, 0) == 0 ? std::atoi(base.c_str() + prefix.size()) : 0;
  }
  std::string Ask(const std::string& path, const std::string& form) const {
    httplib::Client c("127.0.0.1", port());
    c.set_connection_timeout(5, 0);
    c.set_read_timeout(10, 0);
    auto r = c.Post(path.c_str(), form, "application/x-www-form-urlencoded");
    return r ? std::to_string(r->status) + " " + r->body : "<no reply>";
  }
  std::string Log() const {
    std::ifstream in(dir + "/client.err");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ~WindowedClient() {
    process.Stop();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

std::string PostForm(const std::string& id, int score) {
  return "table=useTramzoom&idUser=" + id + "&name=" + id +
         "&avatar=Null&score=" + std::to_string(score) + "&country=VN&win=0&lose=0&fail=0";
}

TEST(EmbeddedScoreClients, EachClientOwnsItsServiceAndOutlivesTheOtherQuitting) {
  if (!VirtualScreen::Installed()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
  VirtualScreen screen;
  std::string why;
  ASSERT_TRUE(screen.Start(480, 800, &why)) << why;
  WindowedClient first, second;
  ASSERT_TRUE(first.Start()) << first.Log();
  ASSERT_TRUE(second.Start()) << second.Log();
  ASSERT_GT(first.port(), 0) << first.base;
  ASSERT_GT(second.port(), 0) << second.base;
  EXPECT_NE(first.port(), second.port()) << "the second client uses a service of its own";
  EXPECT_EQ(first.Ask("/PostScoreTZ.php", PostForm("p1", 70)), "200 Done");
  EXPECT_EQ(second.Ask("/PostScoreTZ.php", PostForm("p2", 80)), "200 Done");

  first.process.Stop();  // the first client quits (SIGTERM, as the desktop's close does)
  EXPECT_EQ(first.Ask("/GetScoreTZ.php", "table=useTramzoom&idUser=p1"), "<no reply>");
  EXPECT_EQ(second.Ask("/PostScoreTZ.php", PostForm("p2", 95)), "200 Done") << second.Log();
  EXPECT_EQ(second.Ask("/GetScoreTZ.php", "table=useTramzoom&idUser=p2"), "200 95");
}

}  // namespace
}  // namespace tz::test
