// tramzoom-score as a program over loopback: the wire format the game speaks, hostile
// requests, rate limits, SIGKILL under load, two instances on one PostgreSQL, Redis lists.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "server/score/ScoreStore.h"
#include "support/DbServers.h"
#include "support/ScoreProcess.h"

namespace fs = std::filesystem;

namespace tz::test {

namespace {

// A folder of its own for one test, deleted with its content when the object goes out of scope.
// Declare it before the ScoreProcess that stores into it: locals are destroyed in reverse order,
// so the process object goes first and the folder after it.
struct TempDir {
  TempDir() {
    std::string p = (fs::temp_directory_path() / "tz-score-XXXXXX").string();
    // mkdtemp writes the final name over the six X in p itself, so p is copied only after the call
    // has succeeded.
    if (::mkdtemp(p.data())) path = p;
  }
  ~TempDir() {
    // With an error code a failed removal is not thrown; an exception leaving a destructor would
    // end the whole test program.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string path;
};

// Builds the form of one post. The texts go in as given, without escaping, so callers pass them
// already encoded ("B%C3%A9+Z" comes back from the service as "Bé Z") and can also send broken
// sequences on purpose. The three race counters are what this post adds, not totals.
std::string PostBody(const std::string& id, const std::string& name, int score,
                     const std::string& country = "VN", int win = 0, int lose = 0, int fail = 0) {
  return "table=useTramzoom&idUser=" + id + "&name=" + name +
         "&avatar=Null&score=" + std::to_string(score) + "&country=" + country +
         "&win=" + std::to_string(win) + "&lose=" + std::to_string(lose) +
         "&fail=" + std::to_string(fail);
}

// Asks for one country's list: lines of name;avatar;score, best first, with no line feed after the
// last, or "null" when there are no rows. A refused request gives a text that begins with its
// status code, hence the comparisons of the first three characters.
std::string Country(ScoreProcess& s, const std::string& c, int limit = 30) {
  return s.Post("/GetScoreCountryTZ.php",
                "table=useTramzoom&limit=" + std::to_string(limit) + "&country=" + c);
}

// Sends raw bytes on a new connection and returns what comes back before it closes.
std::string RawExchange(int port, const std::string& bytes, bool halfClose = true) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return "<no connect>";
  // If the service neither answers nor closes, recv fails after five seconds and the read loop
  // ends, so the test cannot hang there.
  timeval tv{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  size_t sent = 0;
  while (sent < bytes.size()) {
    // The service may close while bytes are still going out, for example on oversized headers.
    // MSG_NOSIGNAL turns that into an error return instead of a SIGPIPE that would kill the test
    // program. send may also take only part of the bytes, hence the loop.
    ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  // Closes only the sending side: the service sees the end of the input, which is what makes a
  // short body recognisable as cut off, while its answer can still be read.
  if (halfClose) shutdown(fd, SHUT_WR);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = recv(fd, buf, sizeof buf, 0)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fd);
  return out;
}

}  // namespace

TEST(ScoreService, AnswersTheGamesRequestsOverLoopback) {
  TempDir dir;
  ScoreProcess s;
  ASSERT_TRUE(s.Start({"--data-dir", dir.path}));
  EXPECT_EQ(Country(s, "VN"), "null") << "no rows yet";
  EXPECT_EQ(s.Post("/GetDataMultiplayerTZ.php", "table=useTramzoom&limit=30"), "null");
  EXPECT_EQ(s.Post("/PostScoreTZ.php", PostBody("d1", "Ann", 1200, "VN", 1)), "Done");
  EXPECT_EQ(s.Post("/PostScoreTZ.php", PostBody("d2", "B%C3%A9+Z", 3400, "VN", 0, 2)), "Done");
  EXPECT_EQ(s.Post("/PostScoreTZ.php", PostBody("d3", "Cy", 9999, "FR")), "Done");
  // A second post of d1 with a lower score: the best stays 1200, while the wins add up to 1 + 2 =
  // 3.
  EXPECT_EQ(s.Post("/PostScoreTZ.php", PostBody("d1", "Ann", 800, "VN", 2, 0, 1)), "Done");
  EXPECT_EQ(Country(s, "VN"), "B\xC3\xA9 Z;Null;3400\nAnn;Null;1200");
  EXPECT_EQ(Country(s, "VN", 1), "B\xC3\xA9 Z;Null;3400");
  EXPECT_EQ(Country(s, "Null"), "null");
  // Sorted by wins, with the wins as the last field. Cy is not listed because his post carried no
  // race at all, whereas two losses without a win are enough to be listed with 0.
  EXPECT_EQ(s.Post("/GetDataMultiplayerTZ.php", "table=useTramzoom&limit=30"),
            "Ann;Null;3\nB\xC3\xA9 Z;Null;0");
  EXPECT_EQ(s.Post("/GetScoreTZ.php", "table=useTramzoom&idUser=d1"), "1200");
  // Only the number of separators is pinned, not the texts between them.
  auto mission = s.Post("/GetMissions.php", "table=MissionsQorv");
  EXPECT_EQ(std::count(mission.begin(), mission.end(), ';'), 5) << mission;
  auto challenge = s.Post("/GetChallenge.php", "table=ChallengeQorv");
  EXPECT_EQ(std::count(challenge.begin(), challenge.end(), ';'), 4) << challenge;
  EXPECT_EQ(s.Get("/healthz"), "ok");
  auto metrics = s.Get("/metrics");
  EXPECT_NE(metrics.find("tz_score_requests_total{endpoint=\"post_score\",code=\"2xx\"} 4"),
            std::string::npos)
      << metrics;
  // Counts accepted posts, not players: four posts came from three players, and the one that did
  // not raise the best score counts too.
  EXPECT_NE(metrics.find("tz_score_posts_stored_total 4"), std::string::npos);
}

TEST(ScoreService, TakesItsSettingsFromAFileAndRefusesAMisspeltOne) {
  TempDir dir;
  std::string settings = dir.path + "/score.conf";
  std::ofstream(settings) << "data-dir = \"" << dir.path << "/store\"\nsync = \"full\"\n";
  {
    ScoreProcess s;
    ASSERT_TRUE(s.Start({"--settings", settings}));
    EXPECT_EQ(s.Post("/PostScoreTZ.php", PostBody("f1", "Ann", 10)), "Done");
    EXPECT_TRUE(fs::exists(dir.path + "/store/scores.sqlite3")) << "the file's data folder";
  }
  // One misspelt key and one unknown value. The data folder is valid in both, so only the first
  // line can be the reason for the refusal.
  for (const char* text : {"synk = \"full\"\n", "sync = \"sometimes\"\n"}) {
    std::ofstream(settings) << text << "data-dir = \"" << dir.path << "/store\"\n";
    ScoreProcess s;
    EXPECT_FALSE(s.Start({"--settings", settings})) << text;
  }
  ScoreProcess missing;
  // The data folder on the command line would be enough to start; naming a settings file that does
  // not exist still stops the service.
  EXPECT_FALSE(missing.Start({"--settings", dir.path + "/none.conf", "--data-dir", dir.path}));
}

TEST(ScoreService, HostileRequestsGetAClearErrorAndStoreNothing) {
  TempDir dir;
  ScoreProcess s;
  ASSERT_TRUE(s.Start({"--data-dir", dir.path}));
  std::string big(10000, 'x');
  struct Case {
    std::string body;
    int status;
    const char* why;
  } forms[] = {
      {PostBody("h1", "a%3Bb", 5), 400, "separator in a name"},
      {PostBody("h1", "a%0Ab", 5), 400, "line feed in a name"},
      {PostBody("h1", "%C3%28", 5), 400, "not UTF-8"},
      {PostBody("h1", "x", -1), 400, "negative score"},
      {PostBody("h1", "x", 5, "V%27"), 400, "quote in a country"},
      {PostBody("h1", "x", 5, "VN", 5000), 400, "race delta too large"},
      {PostBody("h1", "x", 5) + "&score=7", 400, "a field twice"},
      {PostBody("h1", "x", 5) + "&%zz=1", 400, "broken escape"},
      {"table=players%27%3B+DROP+TABLE+players%3B--&idUser=h1&name=x&avatar=Null&score=1&"
       "country=VN&win=0&lose=0&fail=0",
       400, "injection in the table"},
      {"table=useTramzoom&idUser=h1&name=x", 400, "fields missing"},
      {PostBody("h1", big, 5), 413, "body too large"},
  };
  // Each form breaks one rule, and all of them use the player h1, so a single lookup at the end
  // shows whether any was stored.
  for (const auto& c : forms) {
    std::string reply = s.Post("/PostScoreTZ.php", c.body);
    EXPECT_EQ(reply.substr(0, 3), std::to_string(c.status)) << c.why << ": " << reply;
  }
  // A limit beyond the allowed range is refused, not cut down to the largest one.
  EXPECT_EQ(
      s.Post("/GetScoreCountryTZ.php", "table=useTramzoom&limit=100000&country=VN").substr(0, 3),
      "400");
  EXPECT_EQ(
      s.Post("/GetScoreCountryTZ.php", "table=useTramzoom&limit=30&country=1%27").substr(0, 3),
      "400");
  EXPECT_EQ(s.Get("/PostScoreTZ.php").substr(0, 3), "405");
  EXPECT_EQ(s.Get("/../../etc/passwd").substr(0, 3), "404");
  // Truncated: the body ends before its Content-Length, then the connection closes.
  std::string head =
      "POST /PostScoreTZ.php HTTP/1.1\r\nHost: x\r\nContent-Type: "
      "application/x-www-form-urlencoded\r\nContent-Length: 500\r\n\r\n";
  // The reply is not checked. The part that does arrive is a complete, valid form, so a service
  // that ignored Content-Length would store it, and the lookup of h1 below would show a score.
  RawExchange(s.port(), head + PostBody("h1", "x", 5));
  // Garbage instead of HTTP.
  EXPECT_NE(RawExchange(s.port(), "\x16\x03\x01\x02\x00\r\n\r\n").find("400"), std::string::npos);
  // Headers without end.
  std::string flood = "GET /healthz HTTP/1.1\r\nX: " + std::string(20000, 'a');
  EXPECT_NE(RawExchange(s.port(), flood).find("431"), std::string::npos);
  EXPECT_EQ(s.Post("/GetScoreTZ.php", "table=useTramzoom&idUser=h1"), "null") << "nothing stored";
  EXPECT_EQ(Country(s, "VN"), "null");
  EXPECT_EQ(s.Get("/healthz"), "ok");
}

TEST(ScoreService, RateLimitsPerPlayerAndPerAddress) {
  TempDir dir;
  ScoreProcess s;
  // The refill rates are tiny, so in the short time of the test the bursts alone decide: three
  // posts for a player, eight requests for the address.
  ASSERT_TRUE(s.Start({"--data-dir", dir.path, "--posts-per-player", "0.01", "--burst-per-player",
                       "3", "--rate-per-address", "0.01", "--burst-per-address", "8"}));
  std::vector<std::string> replies;
  // The scores are 10 to 14. The first three posts pass and the other two are refused, so the best
  // stored score is 12.
  for (int i = 0; i < 5; ++i)
    replies.push_back(s.Post("/PostScoreTZ.php", PostBody("r1", "x", 10 + i)));
  EXPECT_EQ(replies[2], "Done");
  EXPECT_EQ(replies[3].substr(0, 3), "429");
  EXPECT_EQ(s.Post("/PostScoreTZ.php", PostBody("r2", "y", 1)), "Done") << "another player";
  EXPECT_EQ(Country(s, "VN"), "x;Null;12\ny;Null;1") << "only the accepted posts were stored";
  // That was the 7th request of this address; its burst is 8.
  EXPECT_EQ(Country(s, "VN").substr(0, 3), "x;N");
  // Refused posts use up the address's burst too: five posts of r1, one of r2 and two lists make
  // eight, so this ninth request is turned away.
  EXPECT_EQ(Country(s, "VN").substr(0, 3), "429") << "the address spent its burst";
  EXPECT_EQ(s.Get("/healthz"), "ok") << "health checks are not limited";
}

// SIGKILL at a random moment under a post load, many times: every post that got "Done" is
// in the database afterwards, and the database opens cleanly each time. The log's bound is
// 1 MiB, so the kills also fall while the log is caught up and started over.
TEST(ScoreService, AcknowledgedPostsSurviveSigkill) {
  // Shared by all rounds, so each start has to recover the database that the previous kill left
  // behind.
  TempDir dir;
  int rounds = 200;
  if (const char* r = std::getenv("TZ_KILL_ROUNDS")) rounds = std::atoi(r);
  // The fixed seed repeats the same waits in every run, but where in its work a kill hits the
  // service still depends on scheduling.
  std::mt19937 rng(7);
  int acknowledged = 0;
  for (int round = 0; round < rounds; ++round) {
    ScoreProcess s;
    // Zero turns both limits off; otherwise the load, which comes from a single address, would
    // soon be refused.
    ASSERT_TRUE(s.Start({"--data-dir", dir.path, "--posts-per-player", "0", "--rate-per-address",
                         "0", "--threads", "2", "--log-bound-mib", "1"}))
        << "round " << round;
    std::mutex mutex;
    std::vector<std::string> done;
    std::atomic<bool> stop{false};
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
      senders.emplace_back([&, t] {
        httplib::Client c("127.0.0.1", s.port());
        c.set_keep_alive(true);
        for (int i = 0; !stop; ++i) {
          // Round, thread and counter make every id unique, so each acknowledged post has a row of
          // its own and a lost one cannot hide behind another.
          std::string id =
              "k" + std::to_string(round) + "-" + std::to_string(t) + "-" + std::to_string(i);
          auto r = c.Post("/PostScoreTZ.php", PostBody(id, "k", i + 1, "KR", 1),
                          "application/x-www-form-urlencoded");
          // Only a received "Done" is a promise. A post whose answer was lost in the kill may or
          // may not be stored, and neither outcome is checked.
          if (r && r->status == 200 && r->body == "Done") {
            std::lock_guard lock(mutex);
            done.push_back(id);
          } else if (!r) {
            return;  // the service is gone
          }
        }
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + rng() % 60));
    // The kill comes before stop, while the senders are still posting; the other way round it
    // could hit an idle service. The join must come before done is read without the lock.
    s.Kill();
    stop = true;
    for (auto& t : senders) t.join();
    std::string error;
    auto store = score::OpenSqliteStore(dir.path + "/scores.sqlite3", error, 1);
    ASSERT_TRUE(store) << "round " << round << ": " << error;
    for (const auto& id : done) {
      auto p = store->Player(id);
      ASSERT_TRUE(p && *p) << "round " << round << ": acknowledged post " << id << " lost";
    }
    acknowledged += static_cast<int>(done.size());
  }
  // Without this the test would also pass if no post ever got through, since the check of each
  // round would have nothing to look up.
  EXPECT_GT(acknowledged, rounds) << "the load did get posts through";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path + "/scores.sqlite3").c_str(), &db), SQLITE_OK);
  std::string check;
  // SQLite answers with the single row "ok" or with rows describing problems. The callback appends
  // every row, so any problem makes the text differ from "ok".
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** v, char**) {
        *static_cast<std::string*>(out) += v[0] ? v[0] : "";
        // Any other value would abort the query.
        return 0;
      },
      &check, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(check, "ok");
}

TEST(ScoreService, TwoInstancesOnOnePostgresSeeEachOthersPosts) {
  std::string why;
  auto* pg = TempPostgres::Shared(&why);
  if (!pg) GTEST_SKIP() << "PostgreSQL not available: " << why;
  std::string db = pg->NewDatabase();
  ScoreProcess a, b;
  // Each instance reuses its list replies for a second by default; off here, so one sees
  // the other's posts at once.
  ASSERT_TRUE(a.Start({"--database", db, "--list-cache-ms", "0"}));
  ASSERT_TRUE(b.Start({"--database", db, "--list-cache-ms", "0"}));
  EXPECT_EQ(a.Post("/PostScoreTZ.php", PostBody("p1", "Ann", 500, "DE", 1)), "Done");
  EXPECT_EQ(b.Post("/PostScoreTZ.php", PostBody("p2", "Bo", 700, "DE", 0, 1)), "Done");
  // The same player through the other instance: the best stays 500 and the wins become 1 + 1 = 2,
  // so both must work on the shared row, not on a copy of their own.
  EXPECT_EQ(b.Post("/PostScoreTZ.php", PostBody("p1", "Ann", 100, "DE", 1)), "Done");
  EXPECT_EQ(Country(a, "DE"), "Bo;Null;700\nAnn;Null;500");
  EXPECT_EQ(Country(b, "DE"), "Bo;Null;700\nAnn;Null;500");
  EXPECT_EQ(a.Post("/GetDataMultiplayerTZ.php", "table=useTramzoom&limit=30"),
            "Ann;Null;2\nBo;Null;0");
  // With the default reuse of replies (1 s): an instance shows its own post at once, the
  // other one within the reuse time.
  ScoreProcess c, d;
  ASSERT_TRUE(c.Start({"--database", db}));
  ASSERT_TRUE(d.Start({"--database", db}));
  // Both instances are asked before the post so that each holds a "null" reply. The post through c
  // must then drop c's held reply at once, while d's has to run out.
  EXPECT_EQ(Country(c, "PL"), "null");
  EXPECT_EQ(Country(d, "PL"), "null");  // kept by d
  // Taken before the post, so the measured time includes the post itself and is never too short.
  auto posted = std::chrono::steady_clock::now();
  EXPECT_EQ(c.Post("/PostScoreTZ.php", PostBody("p3", "Cy", 50, "PL")), "Done");
  EXPECT_EQ(Country(c, "PL"), "Cy;Null;50");
  // The three-second bound ends the wait if the row never shows; the checks below then fail
  // instead of the test hanging.
  while (Country(d, "PL") == "null" &&
         std::chrono::steady_clock::now() - posted < std::chrono::seconds(3))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  auto shown = std::chrono::steady_clock::now() - posted;
  EXPECT_EQ(Country(d, "PL"), "Cy;Null;50");
  // One second of reuse, plus room for the requests and the 20 ms between polls.
  EXPECT_LT(shown, std::chrono::milliseconds(1500)) << "within the reuse time";
}

TEST(ScoreService, LiveListsInRedisAreSharedAndFallBackToTheDatabase) {
  std::string why;
  auto* pg = TempPostgres::Shared(&why);
  if (!pg) GTEST_SKIP() << "PostgreSQL not available: " << why;
  auto redis = TempRedis::Start(&why);
  if (!redis) GTEST_SKIP() << "Redis not available: " << why;
  std::string db = pg->NewDatabase();
  {
    // Rows stored before Redis was used are filled into it at start.
    ScoreProcess early;
    ASSERT_TRUE(early.Start({"--database", db}));
    // This row exists only in the database, and its instance is gone before the next two start.
    EXPECT_EQ(early.Post("/PostScoreTZ.php", PostBody("e1", "Early", 300, "JP", 2)), "Done");
  }
  ScoreProcess a, b;
  ASSERT_TRUE(a.Start({"--database", db, "--redis", redis->address(), "--list-cache-ms", "0"}));
  ASSERT_TRUE(b.Start({"--database", db, "--redis", redis->address(), "--list-cache-ms", "0"}));
  EXPECT_EQ(a.Post("/PostScoreTZ.php", PostBody("e2", "Second", 900, "JP", 1, 3)), "Done");
  // Needs the row from before Redis: the best stays 300 although this post brings 100, and the
  // wins become 2 + 1 = 3.
  EXPECT_EQ(b.Post("/PostScoreTZ.php", PostBody("e1", "Early", 100, "JP", 1)), "Done");
  EXPECT_EQ(Country(b, "JP"), "Second;Null;900\nEarly;Null;300");
  EXPECT_EQ(Country(a, "JP"), "Second;Null;900\nEarly;Null;300");
  EXPECT_EQ(a.Post("/GetDataMultiplayerTZ.php", "table=useTramzoom&limit=30"),
            "Early;Null;3\nSecond;Null;1");
  // Moving country moves the player between the sets with the best score.
  EXPECT_EQ(a.Post("/PostScoreTZ.php", PostBody("e1", "Early", 50, "KR")), "Done");
  EXPECT_EQ(Country(b, "KR"), "Early;Null;300");
  EXPECT_EQ(Country(b, "JP"), "Second;Null;900");
  // Both instances keep running with the address of a server that is now gone.
  redis.reset();  // Redis goes away: the lists come from the database
  EXPECT_EQ(Country(a, "JP"), "Second;Null;900");
  // A post must still be accepted without Redis and show up in the next list.
  EXPECT_EQ(a.Post("/PostScoreTZ.php", PostBody("e3", "Third", 1000, "JP")), "Done");
  EXPECT_EQ(Country(a, "JP"), "Third;Null;1000\nSecond;Null;900");
  // The text searched for is the counter still at zero, so the check expects not to find it.
  EXPECT_EQ(a.Get("/metrics").find("tz_score_live_list_errors_total 0"), std::string::npos)
      << "the failed Redis calls are counted";
}

}  // namespace tz::test
