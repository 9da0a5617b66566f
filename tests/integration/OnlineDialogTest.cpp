// The online dialog of the main scene, reached from the menu as a finger would (ONLINE, then
// the find-opponents box's ROOMS button), headless, against a real score service on loopback
// and against services that answer badly: the ranking tab posts the score with the race
// counters, and once the post is acknowledged shows the racers' list with its pictures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/net/Http.h"
#include "engine/platform/Image.h"
#include "support/AvatarFixtures.h"
#include "support/DumpDialogs.h"
#include "support/FakeScoreService.h"
#include "support/HeadlessRun.h"
#include "support/ScoreProcess.h"
#include "unit/engine/net/LoopbackServer.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace tz::test {

namespace {

std::string TempFolder() { return NewTempFolder("tz-online"); }

std::string AvatarPng() { return test::AvatarPng(64, 64, 120); }

// Two race wins and a loss not yet reported (set once the menu shows, after the run reset's
// own post); the menu's ONLINE button, the box's ROOMS button, the
// ranking tab; the list looked at well after it is due (a headless run outpaces the wall
// clock the replies come in), then the back key.
const char* kOpenRanking =
    "0 set gameGuide \"NO\"\n0 set totalScore 500\n4 set winNow 2\n4 set loseNow 1\n"
    "4.1 press ButtonOnlineClick\n4.4 press ButtonNetworkClick\n4.7 dump rooms\n"
    "4.8 press ButtonRanking\n4.81 dump pressed\n30 dump ranking\n30.2 key back\n"
    "30.6 dump closed\n";

json Info(const RunResult& r, const std::string& label) {
  json dump = r.At(label);
  const json* d = Dialog(dump, "networkBox");
  return d ? d->value("info", json()) : json();
}

}  // namespace

TEST(OnlineDialog, RankingTabPostsTheRaceCountersThenShowsTheRacersWithPictures) {
  LoopbackServer pictures;
  std::string png = AvatarPng();
  pictures.server.Get("/a.png", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(png, "image/png");
  });
  ASSERT_TRUE(pictures.Start());
  std::string dir = TempFolder();
  ScoreProcess s;
  ASSERT_TRUE(s.Start({"--data-dir", dir}));
  struct Seed {
    const char *id, *name;
    bool picture;
    int win, lose;
  } seeds[] = {{"r1", "Ann", true, 7, 0}, {"r2", "Bo", false, 3, 4}, {"r3", "Cy", true, 0, 2}};
  for (const Seed& p : seeds) {
    std::string avatar = p.picture ? EscapeFormText(pictures.Url("/a.png")) : "Null";
    ASSERT_EQ(s.Post("/PostScoreTZ.php", "table=useTramzoom&idUser=" + std::string(p.id) +
                                             "&name=" + p.name + "&avatar=" + avatar +
                                             "&score=10&country=Null&win=" + std::to_string(p.win) +
                                             "&lose=" + std::to_string(p.lose) + "&fail=0"),
              "Done");
  }
  RunPlace place;
  place.dataDir = dir + "/client";
  fs::create_directories(place.dataDir);
  std::ofstream(fs::path(place.dataDir) / "device-id") << kTestDeviceId << "\n";
  place.scoreService = "http://127.0.0.1:" + std::to_string(s.port()) + "/";
  auto r = RunHeadless(place, "main", kOpenRanking, 30.7);
  ASSERT_EQ(r.exitCode, 0);

  // The find-opponents box gave way to the dialog, on its rooms tab.
  json roomsDump = r.At("rooms");
  ASSERT_NE(Dialog(roomsDump, "networkBox"), nullptr) << roomsDump["dialogs"].dump();
  EXPECT_EQ(Dialog(roomsDump, "findOpponentsBox"), nullptr);
  EXPECT_EQ(Info(r, "rooms")["tab"], "rooms");
  json texts = (*Dialog(roomsDump, "networkBox"))["texts"];
  for (const char* t : {"ONLINE", "ROOMS", "RANKING"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;

  json pressed = Info(r, "pressed");
  EXPECT_EQ(pressed["tab"], "ranking");
  EXPECT_TRUE(pressed["racers"]["loading"].get<bool>());
  EXPECT_TRUE(pressed["racers"]["rows"].empty());

  json ranking = Info(r, "ranking");
  EXPECT_TRUE(ranking["statusPost"].get<bool>());
  EXPECT_FALSE(ranking["racers"]["loading"].get<bool>());
  json rows = ranking["racers"]["rows"];
  ASSERT_EQ(rows.size(), 4u) << ranking.dump();
  // Wins first, then fewer losses; the player's own two wins are in, sent by this post.
  std::vector<std::string> names, wins;
  for (const json& row : rows) {
    names.push_back(row["name"]);
    wins.push_back(row["score"]);
  }
  EXPECT_EQ(wins, (std::vector<std::string>{"7", "3", "2", "0"}));
  EXPECT_EQ(names[0], "Ann");
  EXPECT_EQ(names[3], "Cy");
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]["index"], std::to_string(i + 1));
    EXPECT_EQ(rows[i]["odd"].get<bool>(), i % 2 == 1) << "alternating rows";
  }
  EXPECT_TRUE(rows[0]["avatar"].get<bool>()) << "the picture downloaded into the row";
  EXPECT_FALSE(rows[1]["avatar"].get<bool>()) << "no picture: the template's";
  EXPECT_TRUE(rows[3]["avatar"].get<bool>());
  json modules = r.Get("ranking", "Modules");
  EXPECT_EQ(modules["winNow"], 0) << "cleared by the post's \"Done\"";
  EXPECT_EQ(modules["loseNow"], 0);
  EXPECT_TRUE(r.Get("closed", "dialogs").empty()) << "the back key closes it";
  // The service holds what the post carried, once.
  std::string racers = s.Post("/GetDataMultiplayerTZ.php", "table=useTramzoom&limit=30");
  EXPECT_NE(racers.find(";2"), std::string::npos) << racers;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(OnlineDialog, UnacknowledgedPostsAndOddRepliesKeepTheLoadingTextOrTheirRankNumbers) {
  struct Case {
    const char* name;
    const char* post;
    const char* racers;
    std::vector<std::string> indexes;  // of the rows shown; none: the label below shows
    const char* label;                 // what the label in the list's place begins with
  } cases[] = {
      {"not-done", "Done\n", "A;Null;5\n", {}, "Loading"},
      {"no-racers", "Done", "null", {}, "No entries yet"},
      {"empty-line", "Done", "A;{AVATAR};5\n\nB;{AVATAR};3\nshort;line\n", {"1", "3"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScoreService fake({{"/PostScoreTZ.php", c.post}, {"/GetDataMultiplayerTZ.php", c.racers}},
                          AvatarPng());
    ASSERT_TRUE(fake.Start());
    RunPlace place;
    place.scoreService = fake.Url("/");
    auto r = RunHeadless(place, "main", kOpenRanking, 30.7);
    ASSERT_EQ(r.exitCode, 0);
    json ranking = Info(r, "ranking");
    ASSERT_FALSE(ranking.is_null());
    bool done = std::string(c.post) == "Done";
    EXPECT_EQ(ranking["statusPost"].get<bool>(), done);
    EXPECT_EQ(r.Get("ranking", "Modules", "winNow"), done ? 0 : 2) << "kept for the next post";
    std::vector<std::string> indexes;
    for (const json& row : ranking["racers"]["rows"]) indexes.push_back(row["index"]);
    EXPECT_EQ(indexes, c.indexes);
    EXPECT_EQ(ranking["racers"]["loading"].get<bool>(), c.indexes.empty());
    if (*c.label) {
      json dump = r.At("ranking");
      const json* d = Dialog(dump, "networkBox");
      ASSERT_NE(d, nullptr);
      bool shown = false;
      for (const json& text : (*d)["texts"])
        shown = shown || text.get<std::string>().rfind(c.label, 0) == 0;
      EXPECT_TRUE(shown) << (*d)["texts"].dump();
    }
    if (c.indexes.size() == 2) {
      EXPECT_TRUE(ranking["racers"]["rows"][1]["avatar"].get<bool>())
          << "the row after the gap gets its own picture";
      EXPECT_FALSE(ranking["racers"]["rows"][1]["odd"].get<bool>()) << "line 2 is even";
    }
  }
}

TEST(OnlineDialog, WithNoServiceAddressAHeadlessRunSendsNothingAndTheRankingWaits) {
  // A headless run given no --score-service has no score service: the ranking tab neither
  // posts nor fetches (no request leaves the process), its list keeps the loading text and the
  // race counters wait for a later post. The same run given a service talks to it.
  FakeScoreService fake({{"/PostScoreTZ.php", "Done"}, {"/GetDataMultiplayerTZ.php", "A;Null;5\n"}},
                        AvatarPng());
  ASSERT_TRUE(fake.Start());
  for (bool service : {false, true}) {
    SCOPED_TRACE(service ? "a service" : "no service");
    RunPlace place;
    if (service) place.scoreService = fake.Url("/");
    size_t sent = 0;
    place.onFrame = [&](World& w) {
      if (auto* http = w.GetSystem<HttpClient>()) sent = http->sentCount();
      return true;
    };
    auto r = RunHeadless(place, "main", kOpenRanking, 30.7);
    ASSERT_EQ(r.exitCode, 0);
    json ranking = Info(r, "ranking");
    ASSERT_FALSE(ranking.is_null());
    if (service) {
      EXPECT_GE(sent, 2u) << "the post and the racers' list";
      EXPECT_TRUE(ranking["statusPost"].get<bool>());
      continue;
    }
    EXPECT_EQ(sent, 0u);
    EXPECT_EQ(r.Get("ranking", "Modules", "linkPost"), "");
    EXPECT_FALSE(ranking["statusPost"].get<bool>());
    EXPECT_TRUE(ranking["racers"]["loading"].get<bool>());
    EXPECT_EQ(r.Get("ranking", "Modules", "winNow"), 2) << "kept for a later post";
  }
}

TEST(OnlineDialog, ShowsItsTextsInEveryLanguage) {
  // One run: the dialog opened and closed once per language, English last.
  std::string script = "0 set gameGuide \"NO\"\n";
  double t = 4;
  for (int lang : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}) {
    script += std::to_string(t) + " set indexLanguage " + std::to_string(lang) + "\n" +
              std::to_string(t + 0.05) + " press ButtonOnlineClick\n" + std::to_string(t + 0.3) +
              " press ButtonNetworkClick\n" + std::to_string(t + 0.6) + " press ButtonRanking\n" +
              std::to_string(t + 0.9) + " dump lang" + std::to_string(lang) + "\n" +
              std::to_string(t + 1.0) + " key back\n";
    t += 1.5;
  }
  auto r = RunHeadless("main", script, t);
  ASSERT_EQ(r.exitCode, 0);
  std::set<std::string> tabs;
  for (int lang = 0; lang <= 10; ++lang) {
    SCOPED_TRACE(lang);
    json dump = r.At("lang" + std::to_string(lang));
    const json* d = Dialog(dump, "networkBox");
    ASSERT_NE(d, nullptr);
    json texts = (*d)["texts"];
    ASSERT_GE(texts.size(), 4u) << texts.dump();
    for (const json& text : texts)
      for (const char* key : {"menuOnline", "netTabRooms", "netTabRanking", "topLoading"})
        EXPECT_NE(text, key) << "a text key shows";
    tabs.insert(texts.dump());
  }
  EXPECT_GE(tabs.size(), 10u) << "the languages' texts differ";
}

}  // namespace tz::test
