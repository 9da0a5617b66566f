// Real windowed clients on one machine, each on its own data folder with the embedded score
// service: the second uses the service the first advertises; when the first quits, the second
// starts its own within a few seconds and its links point there; a third finds that one, and
// when the second crashes the third takes over in turn.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/GlesMode.h"
#include "support/HeadlessRun.h"
#include "support/VirtualScreen.h"

namespace tz::test {
namespace {

using Clock = std::chrono::steady_clock;

// A windowed client of the flat scene with the embedded service, writing a dump of the
// registry to a file four times a second; it keeps running (wall clock) until stopped.
struct WindowedClient {
  std::string dir = MakeTempDataDir();
  ChildProcess process;
  std::string base;  // its score service's address, from its first dump

  bool Start() {
    if (dir.empty()) return false;
    std::string script = dir + "/script.txt";
    {
      std::ofstream out(script);
      for (int i = 2; i <= 400; ++i) out << i * 0.25 << " dump up\n";
    }
    std::vector<std::string> argv = {
        TZ_CLIENT_BIN, "--content", TZ_TEST_CONTENT_DIR, "--scene",   "flat",
        "--data-dir",  dir,         "--score-service",   "embedded",  "--script",
        script,        "--dump",    dir + "/dump.jsonl", "--seconds", "120",
        "--no-vsync"};
    if (WantGles()) argv.push_back("--gles");
    if (!process.Start(argv, -1, -1, dir + "/client.err")) return false;
    base = WaitForBase([](const std::string& b) { return !b.empty(); }, 60.0);
    return !base.empty();
  }
  // The score service address of the client's latest dump.
  std::string DumpedBase() const {
    std::ifstream in(dir + "/dump.jsonl");
    std::string line, last;
    while (std::getline(in, line))
      if (!in.eof()) last = line;  // a line still being written has no newline yet
    auto j = nlohmann::json::parse(last, nullptr, false);
    return j.is_object() && j.contains("Modules") ? j["Modules"].value("scoreServiceBase", "")
                                                  : std::string();
  }
  // Waits up to `limit` seconds for a dumped address that `good` accepts; "" on time-out.
  template <class Good>
  std::string WaitForBase(Good good, double limit) const {
    auto end = Clock::now() + std::chrono::duration<double>(limit);
    while (Clock::now() < end) {
      std::string b = DumpedBase();
      if (good(b)) return b;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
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

int PortOf(const std::string& base) {
  const std::string prefix = "http://127.0.0.1:";
  return base.rfind(prefix, 0) == 0 ? std::atoi(base.c_str() + prefix.size()) : 0;
}

std::string Ask(const std::string& base, const std::string& path, const std::string& form) {
  httplib::Client c("127.0.0.1", PortOf(base));
  c.set_connection_timeout(5, 0);
  c.set_read_timeout(10, 0);
  auto r = c.Post(path.c_str(), form, "application/x-www-form-urlencoded");
  return r ? std::to_string(r->status) + " " + r->body : "<no reply>";
}

std::string PostForm(const std::string& id, int score) {
  return "table=useTramzoom&idUser=" + id + "&name=" + id +
         "&avatar=Null&score=" + std::to_string(score) + "&country=VN&win=0&lose=0&fail=0";
}

// The address the clients advertise (the test process gave them a runtime folder of its own).
std::string Advertised() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::ifstream in(std::filesystem::path(runtime ? runtime : "") / "tramzoom" / "score-service");
  std::string base;
  std::getline(in, base);
  return base;
}

// From a client's end to the other's links pointing at a service of its own: one probe
// interval (1 s), a dump interval and the start of a service, with room for a loaded machine.
constexpr double kTakeOverBound = 5.0;

TEST(EmbeddedScoreClients, TheSecondSharesTheFirstsServiceAndTakesOverWhenItQuits) {
  if (!VirtualScreen::Installed()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
  ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
  VirtualScreen screen;
  std::string why;
  ASSERT_TRUE(screen.Start(480, 800, &why)) << why;
  WindowedClient first, second, third;
  ASSERT_TRUE(first.Start()) << first.Log();
  ASSERT_TRUE(second.Start()) << second.Log();
  ASSERT_GT(PortOf(first.base), 0) << first.base;
  EXPECT_EQ(second.base, first.base) << "the second client uses the first one's service";
  EXPECT_EQ(Advertised(), first.base);
  EXPECT_EQ(Ask(second.base, "/PostScoreTZ.php", PostForm("p2", 80)), "200 Done");

  first.process.Stop();  // the first client quits (SIGTERM, as the desktop's close does)
  auto quit = Clock::now();
  std::string own = second.WaitForBase(
      [&](const std::string& b) { return !b.empty() && b != first.base; }, kTakeOverBound);
  double took = std::chrono::duration<double>(Clock::now() - quit).count();
  ASSERT_FALSE(own.empty()) << "no take-over within " << kTakeOverBound << " s\n" << second.Log();
  std::printf("take-over after the owner quit: %.2f s\n", took);
  EXPECT_EQ(Ask(own, "/PostScoreTZ.php", PostForm("p2", 95)), "200 Done") << second.Log();
  EXPECT_EQ(Ask(own, "/GetScoreTZ.php", "table=useTramzoom&idUser=p2"), "200 95");
  EXPECT_TRUE(std::filesystem::exists(second.dir + "/scores.sqlite3"));
  EXPECT_EQ(Advertised(), own);

  ASSERT_TRUE(third.Start()) << third.Log();
  EXPECT_EQ(third.base, own) << "a third client finds the service the second started";
  second.process.Kill();  // the second crashes: no clean-up, its address stays in the file
  std::string next = third.WaitForBase([&](const std::string& b) { return !b.empty() && b != own; },
                                       kTakeOverBound);
  ASSERT_FALSE(next.empty()) << third.Log();
  EXPECT_EQ(Ask(next, "/PostScoreTZ.php", PostForm("p3", 7)), "200 Done") << third.Log();
  EXPECT_EQ(Advertised(), next);
}

}  // namespace
}  // namespace tz::test
