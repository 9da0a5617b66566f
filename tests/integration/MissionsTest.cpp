// Missions and challenges as a player meets them, against the real score service over
// loopback: the main page's buttons open the dialogs, the first offer after a start is taken by
// itself, pickups in a run count and show in the head-up panels, the count starts again at the
// next run, the last pickup pays the reward once, the completed record is refused for the rest
// of the day (also after a restart) and taken again the next day; Cancel drops the active one
// for good. A stand-in service then sends garbled and failed replies: none of them is taken.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <sstream>
#include <thread>

#include "support/HeadlessRun.h"
#include "support/ScoreProcess.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

using nlohmann::json;

std::vector<std::string> Fields(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string f;
  while (std::getline(in, f, sep)) out.push_back(f);
  if (!s.empty() && s.back() == sep) out.push_back("");
  return out;
}

// The wallet field a reward kind pays into, and what it holds after `amount` of it.
const char* const kRewardField[] = {"totalCoin", "totalKey", "totalSkis", "totalHeadStart",
                                    "totalScoreBooster"};
int AfterReward(int kind, int amount, int before) {
  switch (kind) {
    case 0:
      return before + static_cast<int>(std::nearbyint(std::max(amount, 100) / 100.0)) * 100;
    case 1:
      return before + amount;
    case 2:
      return std::min(before + amount, 9999);
    case 3:
      return std::min(before + amount, 10);
    default:
      return std::min(before + amount, 7);
  }
}

std::string Repeat(const std::string& at, const std::string& line, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += at + " " + line + "\n";
  return s;
}
std::string Letter(const std::string& at, const std::string& value, int index) {
  return at + " set hero.valueChallenge \"" + value + "\"\n" + at + " set hero.indexChallenge " +
         std::to_string(index) + "\n" + at +
         " call hero.RunFunctionItem TypeItems.challenge 0 false\n";
}
const std::string kMissionPickup = "call hero.RunFunctionItem TypeItems.missions 0 false";
// A crash with no keys to pay, then from the results back to the menu.
std::string EndRun(double at) {
  auto t = [&](double d) { return std::to_string(at + d); };
  return t(0) + " call hero.ColliderWithBarrier TypeFalling.front\n" + t(1.5) +
         " press ButtonSaveMeClick\n" + t(1.7) + " press ButtonCancel\n" + t(3.0) +
         " press ButtonGoHomeClick\n";
}
const std::string kSetup =
    "0 set gameGuide \"NO\"\n0 set totalKey 0\n0 set bonusFirst 1\n0 set totalScore 1000000\n";

// Copies: the callers index them further, and a missing member then reads as null.
json M(const json& d) { return test::Field(d, "dump", "missions", "mission"); }
json C(const json& d) { return test::Field(d, "dump", "missions", "challenge"); }

TEST(Missions, TakenProgressedResetRewardedOnceRefusedTheSameDayAndTakenTheNextDay) {
  test::TempDir serviceDir, dir;
  test::ScoreProcess service;
  ASSERT_TRUE(service.Start({"--data-dir", serviceDir.path().string()}));
  const std::string mission = service.Post("/GetMissions.php", "table=MissionsQorv");
  const std::string challenge = service.Post("/GetChallenge.php", "table=ChallengeQorv");
  auto mf = Fields(mission, ';');
  auto cf = Fields(challenge, ';');
  ASSERT_EQ(mf.size(), 6u) << mission;
  ASSERT_EQ(cf.size(), 5u) << challenge;
  const int count = std::stoi(mf[3]), mKind = std::stoi(mf[4]), mAmount = std::stoi(mf[5]);
  const std::string word = cf[2];
  const int cKind = std::stoi(cf[3]);
  ASSERT_GE(count, 2);
  ASSERT_GE(word.size(), 2u);

  test::RunPlace place;
  place.dataDir = dir.path().string();
  place.scoreService = "http://127.0.0.1:" + std::to_string(service.port()) + "/";

  std::string letters;  // every letter of the word, in order
  for (size_t i = 0; i < word.size(); ++i) letters += Letter("16.1", word.substr(i, 1), int(i));
  std::string script =
      kSetup +
      "4.5 press ButtonMissions\n5.0 dump taken\n5.1 press MissionsController.ButtonCloseClick\n"
      "5.5 press ButtonChallenge\n6.0 dump takenChallenge\n"
      "6.1 press ChallengeController.ButtonCloseClick\n"
      "6.5 press ClickPlayGame\n9.0 dump run1\n" +
      Repeat("9.1", kMissionPickup, count - 1) + Letter("9.1", word.substr(0, 1), 0) +
      Letter("9.1", word.substr(0, 1), 0) +  // set up for a place filled already: ignored
      Letter("9.1", word.substr(1, 1), 2) +  // set up for a later place: ignored
      "9.3 dump partial\n" + EndRun(9.5) + "13.0 press ClickPlayGame\n16.0 dump run2\n" +
      Repeat("16.1", kMissionPickup, count) + letters + "16.3 dump done\n" +
      Repeat("16.4", kMissionPickup, 2) + Letter("16.4", word.substr(0, 1), 0) +
      "16.6 dump after\n" + EndRun(17.0) +
      "20.5 press ButtonMissions\n21.5 dump refused\n"
      "21.6 press MissionsController.ButtonCloseClick\n22.0 press ButtonChallenge\n"
      "23.0 dump refusedChallenge\n";
  place.clock = "2026-03-05T10:00:00";
  auto day1 = test::RunHeadless(place, "main", script, 23.5);
  ASSERT_EQ(day1.exitCode, 0);

  // Fetched and, being the first offer since the start, taken without a press.
  auto taken = day1.At("taken");
  EXPECT_EQ(M(taken)["active"], mission);
  EXPECT_EQ(M(taken)["dialog"]["button"], "cancel");
  EXPECT_EQ(M(taken)["dialog"]["shown"], true);
  auto shown = taken["dialogs"][0]["texts"];
  EXPECT_EQ(shown[0], "MISSIONS");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "x" + mf[3]), shown.end()) << shown;
  EXPECT_EQ(day1.Get("takenChallenge", "dialogs", 0, "texts", 2), word);
  EXPECT_EQ(C(day1.At("takenChallenge"))["active"], challenge);
  EXPECT_EQ(day1.Get("takenChallenge", "prefs").dump().find(challenge) != std::string::npos, true)
      << "the active challenge is saved";

  // The track shows the items while they are wanted.
  EXPECT_EQ(day1.Get("run1", "Modules", "statusGame"), 2) << "the run is on";

  // Progress within the run, in the panels; letters that are not the next one count nothing.
  auto partial = day1.At("partial");
  EXPECT_EQ(M(partial)["progress"], count - 1);
  EXPECT_EQ(M(partial)["panel"]["shown"], true);
  EXPECT_EQ(M(partial)["panel"]["texts"][0], std::to_string(count - 1) + "/" + mf[3]);
  EXPECT_EQ(C(partial)["collected"], word.substr(0, 1));
  EXPECT_EQ(C(partial)["panel"]["shown"], true);
  EXPECT_EQ(C(partial)["panel"]["texts"].size(), word.size());

  // The next run starts from nothing.
  auto run2 = day1.At("run2");
  EXPECT_EQ(run2["Modules"]["statusGame"], 2);
  EXPECT_EQ(M(run2)["progress"], 0);
  EXPECT_EQ(M(run2)["panel"]["texts"][0], "0/" + mf[3]);
  EXPECT_EQ(C(run2)["collected"], "");
  EXPECT_EQ(M(run2)["active"], mission) << "still active: only the progress starts again";

  // Completed in one run: rewarded through the popup, remembered as done, nothing active.
  auto done = day1.At("done");
  const int cAmount = C(run2)["reward"].get<int>();
  EXPECT_GE(cAmount, std::stoi(Fields(cf[4], ',')[0]));
  EXPECT_LT(cAmount, std::stoi(Fields(cf[4], ',')[1]));
  json expect = run2["Modules"];
  expect[kRewardField[mKind]] =
      AfterReward(mKind, mAmount, run2["Modules"][kRewardField[mKind]].get<int>());
  expect[kRewardField[cKind]] = AfterReward(cKind, cAmount, expect[kRewardField[cKind]].get<int>());
  for (const char* f : kRewardField) EXPECT_EQ(done["Modules"][f], expect[f]) << f;
  EXPECT_EQ(M(done)["active"], "");
  EXPECT_EQ(M(done)["completed"], mission);
  EXPECT_EQ(C(done)["active"], "");
  EXPECT_EQ(C(done)["completed"], challenge);
  EXPECT_EQ(M(done)["panel"]["shown"], false);
  EXPECT_EQ(done["Modules"]["newMissions"], false);
  // More pickups of the same kind pay nothing more.
  auto after = day1.At("after");
  for (const char* f : kRewardField) EXPECT_EQ(after["Modules"][f], expect[f]) << f;

  // The same day the service offers the same record: refused, the dialog shows nothing.
  for (const char* label : {"refused", "refusedChallenge"}) {
    auto r = day1.At(label);
    const json& side = std::string(label) == "refused" ? M(r) : C(r);
    EXPECT_EQ(side["dialog"]["empty"], true) << label;
    EXPECT_EQ(side["dialog"]["refused"], "the record completed today") << label;
    EXPECT_EQ(side["active"], "") << label;
  }

  // A restart the same day: still refused. The next day: taken again (by itself once more).
  const std::string open =
      kSetup +
      "4.5 press ButtonMissions\n5.5 dump m\n5.6 press MissionsController.ButtonCloseClick\n";
  place.clock = "2026-03-05T22:00:00";
  auto sameDay = test::RunHeadless(place, "main", open, 6.0);
  ASSERT_EQ(sameDay.exitCode, 0);
  EXPECT_EQ(M(sameDay.At("m"))["dialog"]["refused"], "the record completed today");
  EXPECT_EQ(M(sameDay.At("m"))["active"], "");
  place.clock = "2026-03-06T08:00:00";
  auto nextDay = test::RunHeadless(
      place, "main",
      open +
          "6.0 press ButtonMissions\n6.5 press MissionsController.ButtonApplyCancelClick\n"
          "7.5 dump cancelled\n7.6 key back\n8.2 dump back\n",
      8.5);
  ASSERT_EQ(nextDay.exitCode, 0);
  EXPECT_EQ(M(nextDay.At("m"))["active"], mission);
  EXPECT_EQ(M(nextDay.At("m"))["dialog"]["refused"], "");
  // Cancel drops it at once and asks again; the offer now waits for Apply.
  auto cancelled = nextDay.At("cancelled");
  EXPECT_EQ(M(cancelled)["active"], "");
  EXPECT_EQ(M(cancelled)["fetched"], mission);
  EXPECT_EQ(M(cancelled)["dialog"]["button"], "apply");
  EXPECT_EQ(M(cancelled)["dialog"]["empty"], false);
  // The back key closes the dialog, and only the dialog.
  EXPECT_TRUE(nextDay.Get("back", "dialogs").empty()) << nextDay.Get("back", "dialogs");
  EXPECT_EQ(M(nextDay.At("back"))["dialog"]["shown"], false);
  // And it stays dropped after a restart.
  auto restart = test::RunHeadless(place, "main", kSetup + "4.5 dump r\n", 5.0);
  EXPECT_EQ(M(restart.At("r"))["active"], "");
}

// A service that answers each request with the next reply of a list (the last one again when
// the list runs out).
class ReplyServer {
 public:
  struct Reply {
    int status;
    std::string body;
  };
  explicit ReplyServer(std::deque<Reply> missions, std::deque<Reply> challenges)
      : missions_(std::move(missions)), challenges_(std::move(challenges)) {
    auto serve = [this](std::deque<Reply>& list) {
      return [this, &list](const httplib::Request&, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mu_);
        Reply r = list.front();
        if (list.size() > 1) list.pop_front();
        res.status = r.status;
        res.set_content(r.body, "text/plain");
      };
    };
    server_.Post("/GetMissions.php", serve(missions_));
    server_.Post("/GetChallenge.php", serve(challenges_));
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~ReplyServer() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  std::mutex mu_;
  std::deque<Reply> missions_, challenges_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

TEST(Missions, AGarbledOrFailedReplyIsRefusedWholeAndLeavesThePreviousState) {
  const std::string good = "M01;1;0;10;0;250";
  const std::string goodChallenge = "C01;1;TRAM;1;2,5";
  // clang-format off
  std::deque<ReplyServer::Reply> missions = {
      {200, "M01;1;0;-10;0;250"},    // a negative count
      {200, "M01;1;7;10;0;250"},     // an item the game does not have
      {200, "M01;1;0;10;9;250"},     // no such reward kind
      {200, "M01;1;0;10;0;-100"},    // a negative reward
      {200, "M01;1;0;10;0"},         // 5 fields
      {200, "null"},
      {200, ""},
      {500, good},                   // a failed request, whatever its body
      {200, good},                   // taken
      {200, "M02;1;0;10;0;-5"},      // after a Cancel: refused, the fetched offer stays
  };
  std::deque<ReplyServer::Reply> challenges = {
      {200, "C01;1;;1;2,5"},         // an empty word
      {200, "C01;1;TRAM;1;5,5"},     // an empty reward range
      {200, "C01;1;TRAM;1;-3,5"},
      {200, "C01;1;TR?M;1;2,5"},     // a character without a letter token
      {200, goodChallenge},
  };
  // clang-format on
  ReplyServer server(missions, challenges);
  test::RunPlace place;
  place.scoreService = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
  std::string script = kSetup;
  double t = 4.5;
  auto at = [&](double dt) { return std::to_string(t + dt); };
  for (int i = 0; i < 9; ++i, t += 0.8)
    script += at(0) + " press ButtonMissions\n" + at(0.5) + " dump m" + std::to_string(i) + "\n" +
              at(0.55) + " press MissionsController.ButtonCloseClick\n";
  script += at(0) + " press ButtonMissions\n" + at(0.3) +
            " press MissionsController.ButtonApplyCancelClick\n" + at(0.8) + " dump cancel\n" +
            at(0.85) + " press MissionsController.ButtonCloseClick\n";
  t += 1.3;  // the dialog has faded out: the challenge button is free again
  for (int i = 0; i < 5; ++i, t += 0.8)
    script += at(0) + " press ButtonChallenge\n" + at(0.5) + " dump c" + std::to_string(i) + "\n" +
              at(0.55) + " press ChallengeController.ButtonCloseClick\n";
  auto r = test::RunHeadless(place, "main", script, t + 0.5);
  ASSERT_EQ(r.exitCode, 0);
  for (int i = 0; i < 8; ++i) {
    auto d = r.At("m" + std::to_string(i));
    ASSERT_FALSE(d.is_null()) << i;
    EXPECT_EQ(M(d)["dialog"]["empty"], true) << i;
    EXPECT_NE(M(d)["dialog"]["refused"], "") << i;
    EXPECT_EQ(M(d)["active"], "") << i;
    EXPECT_EQ(M(d)["fetched"], "") << i;
    EXPECT_EQ(d["prefs"].dump().find("M01"), std::string::npos) << i << ": nothing saved";
  }
  auto taken = r.At("m8");
  EXPECT_EQ(M(taken)["active"], good);
  EXPECT_EQ(M(taken)["dialog"]["refused"], "");
  auto cancel = r.At("cancel");
  EXPECT_EQ(M(cancel)["active"], "");
  EXPECT_EQ(M(cancel)["fetched"], good) << "the refused reply changed nothing";
  EXPECT_EQ(M(cancel)["dialog"]["empty"], true);
  for (int i = 0; i < 4; ++i) {
    auto d = r.At("c" + std::to_string(i));
    EXPECT_EQ(C(d)["dialog"]["empty"], true) << i;
    EXPECT_NE(C(d)["dialog"]["refused"], "") << i;
    EXPECT_EQ(C(d)["active"], "") << i;
  }
  EXPECT_EQ(C(r.At("c4"))["active"], goodChallenge);
  EXPECT_EQ(C(r.At("c4"))["word"], "TRAM");
}

// The bot plays with a mission and a challenge active: the track lays their tokens, the hero
// picks some up, and each new run counts from zero.
TEST(Missions, TheTrackLaysTheTokensAndTheHeroPicksThemUp) {
  test::TempDir serviceDir, dir;
  test::ScoreProcess service;
  ASSERT_TRUE(service.Start({"--data-dir", serviceDir.path().string()}));
  test::RunPlace place;
  place.dataDir = dir.path().string();
  place.scoreService = "http://127.0.0.1:" + std::to_string(service.port()) + "/";
  auto take = test::RunHeadless(
      place, "main",
      "4.5 press ButtonMissions\n4.8 press MissionsController.ButtonCloseClick\n"
      "5.2 press ButtonChallenge\n5.5 press ChallengeController.ButtonCloseClick\n6 dump t\n",
      6.5);
  ASSERT_EQ(take.exitCode, 0);
  ASSERT_NE(M(take.At("t"))["active"], "");
  ASSERT_NE(C(take.At("t"))["active"], "");
  place.autopilot = true;
  std::string script = "0 set gameGuide \"NO\"\n";
  for (int s = 5; s <= 120; s += 5)
    script += std::to_string(s) + " dump s" + std::to_string(s) + "\n";
  auto r = test::RunHeadless(place, "main", script, 120.5, 1);
  ASSERT_EQ(r.exitCode, 0);
  int onTrack = 0, letters = 0, picked = 0, collected = 0;
  for (const json& d : r.dumps) {
    if (!d.contains("missions")) continue;
    onTrack = std::max(onTrack, M(d)["onTrack"].get<int>());
    letters = std::max(letters, static_cast<int>(C(d)["onTrack"].size()));
    picked = std::max(picked, M(d)["progress"].get<int>());
    collected = std::max(collected, static_cast<int>(C(d)["collected"].get<std::string>().size()));
  }
  EXPECT_GT(onTrack, 0);
  EXPECT_GT(letters, 0);
  EXPECT_GT(picked, 0) << "the hero picked up mission items";
  EXPECT_GT(collected, 0) << "and letters";
}

}  // namespace
}  // namespace tz
