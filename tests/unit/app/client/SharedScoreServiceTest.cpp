// The score service windowed clients share, on real loopback sockets and a real discovery
// file: a second client uses the advertised service; when its owner goes, the user starts one
// of its own, advertises it and a third finds it; two take-overs at once end with the file
// naming one that answers.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "client/SharedScoreService.h"
#include "support/DbServers.h"
#include "unit/engine/platform/TempDir.h"

namespace tz::client {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// "<status> <body>", or "<no reply>".
std::string Ask(const std::string& base, const std::string& path, const std::string& form) {
  httplib::Client c("127.0.0.1", SharedScoreService::PortOf(base));
  c.set_connection_timeout(5, 0);
  c.set_read_timeout(10, 0);
  auto r = c.Post(path.c_str(), form, "application/x-www-form-urlencoded");
  return r ? std::to_string(r->status) + " " + r->body : "<no reply>";
}

std::string Post(const std::string& base, const std::string& id, int score) {
  return Ask(base, "/PostScoreTZ.php",
             "table=useTramzoom&idUser=" + id + "&name=" + id +
                 "&avatar=Null&score=" + std::to_string(score) + "&country=VN&win=0&lose=0&fail=0");
}

// Calls every client's Watch as a frame loop would (every 10 ms, wall clock) until `done`
// holds or `limit` seconds pass; the seconds it took, or -1.
double WatchUntil(const std::vector<SharedScoreService*>& clients,
                  const std::function<bool()>& done, double limit = 5.0) {
  double start = Seconds();
  while (Seconds() - start < limit) {
    for (SharedScoreService* c : clients) c->Watch(Seconds());
    if (done()) return Seconds() - start;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1.0;
}

struct Machine {
  test::TempDir runtime, dirA, dirB, dirC;
  std::filesystem::path file = runtime.path() / "tramzoom" / "score-service";
  std::unique_ptr<SharedScoreService> Client(const test::TempDir& dir) {
    auto c = std::make_unique<SharedScoreService>(dir.path(), TZ_TEST_CONTENT_DIR, file);
    c->Join();
    return c;
  }
  std::string Advertised() const { return SharedScoreService::ReadAdvertised(file); }
};

TEST(SharedScoreService, TheSecondUsesTheFirstsAndTakesOverWhenItGoes) {
  Machine m;
  std::filesystem::create_directories(m.file.parent_path());
  std::string stale = "http://127.0.0.1:" + std::to_string(test::FreeLoopbackPort()) + "/";
  std::ofstream(m.file) << stale << "\n";

  auto a = m.Client(m.dirA);
  ASSERT_TRUE(a->ownsService()) << a->note();
  EXPECT_NE(a->base(), stale) << "an advertised port that does not answer is not used";
  EXPECT_EQ(m.Advertised(), a->base());
  auto b = m.Client(m.dirB);
  EXPECT_FALSE(b->ownsService());
  EXPECT_EQ(b->base(), a->base()) << b->note();
  EXPECT_EQ(Post(b->base(), "p2", 80), "200 Done");
  EXPECT_LT(WatchUntil(
                {b.get()}, [] { return false; }, 1.5),
            0.0);
  EXPECT_FALSE(b->ownsService()) << "no take-over while the owner answers";

  // A private service (a headless run's) neither uses the advertised one nor advertises.
  SharedScoreService solo(m.dirC.path(), TZ_TEST_CONTENT_DIR, {});
  solo.Join();
  EXPECT_TRUE(solo.ownsService());
  EXPECT_NE(solo.base(), a->base());
  EXPECT_EQ(m.Advertised(), a->base());

  std::string gone = a->base();
  a.reset();  // the owner quits
  EXPECT_EQ(m.Advertised(), "") << "the owner withdraws its address";
  bool changed = false;
  double took = WatchUntil({}, [&] { return changed = changed || b->Watch(Seconds()); });
  ASSERT_GE(took, 0.0) << "no take-over within 5 s";
  EXPECT_LT(took, SharedScoreService::kProbeInterval + SharedScoreService::kProbeTimeout + 0.5);
  EXPECT_TRUE(b->ownsService());
  EXPECT_NE(b->base(), gone);
  EXPECT_EQ(m.Advertised(), b->base());
  EXPECT_EQ(Post(b->base(), "p2", 95), "200 Done") << b->note();
  EXPECT_EQ(Ask(b->base(), "/GetScoreTZ.php", "table=useTramzoom&idUser=p2"), "200 95");
  EXPECT_TRUE(std::filesystem::exists(m.dirB.path() / "scores.sqlite3"))
      << "the new service stores in the second client's own data folder";

  auto c = m.Client(m.dirC);
  EXPECT_FALSE(c->ownsService());
  EXPECT_EQ(c->base(), b->base()) << "a third client finds the new service";
}

TEST(SharedScoreService, TwoTakeOversEndWithTheFileNamingOneThatAnswers) {
  Machine m;
  auto a = m.Client(m.dirA);
  auto b = m.Client(m.dirB);
  auto c = m.Client(m.dirC);
  ASSERT_TRUE(a->ownsService());
  ASSERT_EQ(b->base(), a->base());
  ASSERT_EQ(c->base(), a->base());
  a.reset();
  ASSERT_GE(WatchUntil({b.get(), c.get()}, [&] { return b->ownsService() && c->ownsService(); }),
            0.0);
  EXPECT_NE(b->base(), c->base());
  std::string named = m.Advertised();
  EXPECT_TRUE(named == b->base() || named == c->base()) << named;
  EXPECT_EQ(Post(b->base(), "b", 1), "200 Done");
  EXPECT_EQ(Post(c->base(), "c", 2), "200 Done");

  // The named one quits; the other puts its own address in the file.
  std::unique_ptr<SharedScoreService>& quits = named == b->base() ? b : c;
  std::unique_ptr<SharedScoreService>& stays = named == b->base() ? c : b;
  quits.reset();
  EXPECT_GE(WatchUntil({stays.get()}, [&] { return m.Advertised() == stays->base(); }), 0.0);
  EXPECT_EQ(Post(m.Advertised(), "s", 3), "200 Done");
}

TEST(SharedScoreService, OnlyAnEmbeddedServiceAddressIsTakenFromTheFile) {
  struct Case {
    const char* text;
    int port;
  } cases[] = {{"http://127.0.0.1:8787/", 8787},
               {"http://127.0.0.1:65535/", 65535},
               {"http://127.0.0.1:0/", 0},
               {"http://127.0.0.1:65536/", 0},
               {"http://127.0.0.1:80x/", 0},
               {"http://127.0.0.1:8787", 0},
               {"http://10.0.0.1:8787/", 0},
               {"http://127.0.0.1:/", 0},
               {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(SharedScoreService::PortOf(c.text), c.port) << c.text;

  // A discovery folder others may write to is not trusted.
  test::TempDir runtime;
  std::filesystem::path dir = runtime.path() / "tramzoom";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "score-service") << "http://127.0.0.1:8787/\n";
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  EXPECT_EQ(SharedScoreService::ReadAdvertised(dir / "score-service"), "http://127.0.0.1:8787/");
  std::filesystem::permissions(dir, std::filesystem::perms::others_write,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(SharedScoreService::ReadAdvertised(dir / "score-service"), "");
}

}  // namespace
}  // namespace tz::client
