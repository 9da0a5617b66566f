// The results and leaderboards page in the main scene, headless, against a real score service
// on loopback (and, for the faults, a service that answers badly): the page posts the score,
// shows the country and racer lists with the rows' avatars, and survives replies it cannot use.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/net/Http.h"
#include "engine/platform/Image.h"
#include "support/AvatarFixtures.h"
#include "support/FakeScoreService.h"
#include "support/HeadlessRun.h"
#include "support/ScoreProcess.h"
#include "unit/engine/net/LoopbackServer.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace tz::test {

namespace {

std::string TempFolder() { return NewTempFolder("tz-results"); }

// A 200 x 160 picture: larger than the shown 128 x 128 corner.
std::string AvatarPng() { return test::AvatarPng(200, 160); }

// Opens the page from the menu's ranking button and dumps it once the lists had time. A
// headless run is many times faster than the wall clock while the replies come in real time,
// so the lists are looked at well after they are due.
const char* kOpenFromMenu =
    "0 set gameGuide \"NO\"\n0 set totalScore 4321\n0 set totalCoin 77\n"
    "4 press ButtonRankingClick\n4.2 dump opened\n30 dump lists\n";

json Page(const RunResult& r, const std::string& label) { return r.Get(label, "pageInfo"); }

}  // namespace

TEST(ResultsPage, PostsTheScoreAndShowsTheCountryAndRacerListsWithAvatars) {
  LoopbackServer pictures;
  std::atomic<int> pictureGets{0};
  std::string png = AvatarPng();
  pictures.server.Get("/a.png", [&](const httplib::Request&, httplib::Response& res) {
    ++pictureGets;
    res.set_content(png, "image/png");
  });
  pictures.server.Get("/huge.png", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(600 * 1024, 'x'), "image/png");  // past the avatar cap
  });
  ASSERT_TRUE(pictures.Start());
  std::string dir = TempFolder();
  ScoreProcess s;
  ASSERT_TRUE(s.Start({"--data-dir", dir}));
  struct Seed {
    const char *id, *name, *avatar;
    int score, win;
  } seeds[] = {{"p1", "Ann", "a.png", 9000, 4},
               {"p2", "Bo+%26+%3Cb%3ECo", "huge.png", 5000, 1},  // shown as typed, no markup
               {"p3", "Cy", "Null", 100, 2}};
  for (const Seed& p : seeds) {
    std::string avatar = std::string(p.avatar) == "Null" ? "Null" : pictures.Url("/") + p.avatar;
    ASSERT_EQ(s.Post("/PostScoreTZ.php",
                     "table=useTramzoom&idUser=" + std::string(p.id) + "&name=" + p.name +
                         "&avatar=" + EscapeFormText(avatar) + "&score=" + std::to_string(p.score) +
                         "&country=Null&win=" + std::to_string(p.win) + "&lose=0&fail=0"),
              "Done");
  }
  RunPlace place;
  place.dataDir = dir + "/client";
  fs::create_directories(place.dataDir);
  place.scoreService = "http://127.0.0.1:" + std::to_string(s.port()) + "/";
  auto r = RunHeadless(place, "main", kOpenFromMenu, 30.5);
  ASSERT_EQ(r.exitCode, 0);

  json opened = Page(r, "opened");
  EXPECT_EQ(r.Get("opened", "page"), "containAchievement");
  EXPECT_FALSE(opened["afterRun"].get<bool>());
  EXPECT_FALSE(opened["doubleCoin"]["pressable"].get<bool>()) << "from a menu: greyed";
  EXPECT_TRUE(opened["country"]["loading"].get<bool>());

  json lists = Page(r, "lists");
  EXPECT_TRUE(lists["statusPost"].get<bool>());
  EXPECT_EQ(lists["highScore"], "4321");
  EXPECT_EQ(lists["coins"], "77");
  json rows = lists["country"]["rows"];
  ASSERT_EQ(rows.size(), 4u) << lists.dump();
  std::vector<std::string> names, scores;
  for (auto& row : rows) {
    names.push_back(row["name"]);
    scores.push_back(row["score"]);
  }
  // The player's own post is in the list, in its place.
  EXPECT_EQ(scores, (std::vector<std::string>{"9000", "5000", "4321", "100"}));
  EXPECT_EQ(names[1], "Bo & <b>Co");
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]["index"], std::to_string(i + 1));
    EXPECT_EQ(rows[i]["odd"].get<bool>(), i % 2 == 1) << "alternating rows";
  }
  EXPECT_TRUE(rows[0]["avatar"].get<bool>()) << "downloaded into the row";
  EXPECT_FALSE(rows[1]["avatar"].get<bool>()) << "an oversized reply keeps the template";
  EXPECT_FALSE(rows[3]["avatar"].get<bool>());
  EXPECT_GE(pictureGets.load(), 1);
  EXPECT_FALSE(lists["country"]["loading"].get<bool>());
  EXPECT_EQ(lists["own"]["score"], "4321");
  EXPECT_EQ(lists["own"]["index"], "3");
  // Racers best first by wins.
  json racers = lists["racers"]["rows"];
  ASSERT_GE(racers.size(), 3u);
  EXPECT_EQ(racers[0]["name"], "Ann");
  EXPECT_EQ(racers[0]["score"], "4");
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(ResultsPage, BadRepliesLeaveTheLoadingStateAndNoCrash) {
  // A service that acknowledges posts (or not) and answers lists with an empty line inside,
  // garbage, or nothing.
  struct Case {
    const char* name;
    const char* post;
    const char* country;
    const char* racers;
    bool listed;
  } cases[] = {
      {"empty-line", "Done", "A;Null;10\n\nB;{AVATAR};5\n", "<html>oops</html>", true},
      {"garbled", "Done", "\xff\xfe\n;\nno separators here", "", false},
      {"not-done", "done", "A;Null;10\n", "A;Null;1\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScoreService fake({{"/PostScoreTZ.php", c.post},
                           {"/GetScoreCountryTZ.php", c.country},
                           {"/GetDataMultiplayerTZ.php", c.racers}},
                          AvatarPng());
    ASSERT_TRUE(fake.Start());
    RunPlace place;
    place.scoreService = fake.Url("/");
    auto r = RunHeadless(place, "main", kOpenFromMenu, 30.5);
    ASSERT_EQ(r.exitCode, 0);
    json lists = Page(r, "lists");
    ASSERT_FALSE(lists.is_null());
    if (c.listed) {
      json rows = lists["country"]["rows"];
      ASSERT_EQ(rows.size(), 2u);
      EXPECT_EQ(rows[0]["index"], "1");
      EXPECT_EQ(rows[1]["index"], "3") << "the empty line keeps its rank number";
      EXPECT_TRUE(rows[1]["avatar"].get<bool>()) << "the second row's picture, in its own slot";
      EXPECT_FALSE(lists["country"]["loading"].get<bool>());
    } else {
      EXPECT_TRUE(lists["country"]["rows"].empty());
      EXPECT_TRUE(lists["country"]["loading"].get<bool>()) << "the loading text stays";
    }
    EXPECT_TRUE(lists["racers"]["rows"].empty());
    EXPECT_TRUE(lists["racers"]["loading"].get<bool>());
    EXPECT_EQ(lists["statusPost"].get<bool>(), std::string(c.post) == "Done");
  }
}

TEST(ResultsPage, AfterARunOffersDoubleCoinsAndSavesThemAtOnce) {
  FakeScoreService fake(std::map<std::string, std::string>{{"/PostScoreTZ.php", "Done"}});
  ASSERT_TRUE(fake.Start());
  RunPlace place;
  place.scoreService = fake.Url("/");
  // A run, a crash, the save-me left to run out, the first-play bonus closed, the new best
  // page tapped through: the results. Then the rewarded video, watched to its end.
  auto r = RunHeadless(place, "main",
                       "0 set gameGuide \"NO\"\n0 set totalKey 0\n0 set totalCoin 40\n"
                       "3.6 tap 240 560\n6 set coinPlayer 25\n"
                       "7 call hero.ColliderWithBarrier TypeFalling.front\n"
                       "12 press ButtonCloseBox\n13.5 press TapToContinue\n13.8 dump results\n"
                       "14 press DoubleCoins\n14.1 dump watching\n17 dump paid\n"
                       "17.2 press DoubleCoins\n20 dump again\n"
                       "20.2 press ButtonGoHomeClick\n20.4 dump home\n",
                       20.6);
  ASSERT_EQ(r.exitCode, 0);
  json results = r.At("results");
  ASSERT_EQ(results["page"], "containAchievement") << results.dump();
  json page = results["pageInfo"];
  EXPECT_TRUE(page["afterRun"].get<bool>());
  EXPECT_TRUE(page["doubleCoin"]["pressable"].get<bool>());
  EXPECT_TRUE(page["doubleCoin"]["blinking"].get<bool>());
  EXPECT_TRUE(page["banner"].get<bool>());
  int before = results["Modules"]["totalCoin"];
  int run = results["Modules"]["coinPlayer"];
  ASSERT_GT(run, 0);
  EXPECT_TRUE(r.Get("watching", "pageInfo", "rewardedPlaying").get<bool>());
  json paid = r.At("paid");
  EXPECT_EQ(paid["Modules"]["totalCoin"], before + run);
  EXPECT_EQ(paid["prefs"]["SaveCoin"], std::to_string(before + run)) << "saved at once";
  EXPECT_EQ(paid["pageInfo"]["doubleCoin"]["paid"], run);
  EXPECT_FALSE(paid["pageInfo"]["doubleCoin"]["pressable"].get<bool>());
  EXPECT_FALSE(paid["pageInfo"]["doubleCoin"]["blinking"].get<bool>());
  EXPECT_EQ(paid["pageInfo"]["highCoin"], std::to_string(2 * run));
  EXPECT_EQ(r.Get("again", "Modules", "totalCoin"), before + run) << "paid once";
  // A video that ends after the player left the page pays nothing.
  auto left = RunHeadless(place, "main",
                          "0 set gameGuide \"NO\"\n0 set totalKey 0\n3.6 tap 240 560\n"
                          "6 set coinPlayer 25\n7 call hero.ColliderWithBarrier TypeFalling.front\n"
                          "12 press ButtonCloseBox\n13.5 press TapToContinue\n13.8 dump results\n"
                          "14 press DoubleCoins\n14.5 press ButtonShopClick\n18 dump later\n",
                          18.5);
  ASSERT_EQ(left.exitCode, 0);
  EXPECT_EQ(left.Get("later", "page"), "containShopItem");
  EXPECT_GT(left.Get("later", "Modules", "coinPlayer").get<int>(), 0);
  EXPECT_EQ(left.Get("later", "Modules", "totalCoin"), left.Get("results", "Modules", "totalCoin"));
  json home = r.At("home");
  EXPECT_EQ(home["page"], "containMainGame");
  EXPECT_FALSE(home["pageInfo"].is_object() && home["pageInfo"].value("banner", false));
}

}  // namespace tz::test
