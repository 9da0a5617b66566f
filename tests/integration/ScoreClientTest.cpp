// The real client against the real score service over loopback: the run reset posts the
// best score and the race counters, the country list becomes the ghost opponents the run
// passes, and the counters are cleared only by the service's "Done".
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <tuple>

#include "support/DbServers.h"
#include "support/ScoreProcess.h"

namespace fs = std::filesystem;

namespace tz::test {

namespace {

struct ClientRun {
  std::vector<nlohmann::json> dumps;
  // Modules.NAME of the last dump.
  nlohmann::json Last(const std::string& name) const {
    if (dumps.empty()) return {};
    return dumps.back()["Modules"].value(name, nlohmann::json());
  }
  // The value in the last snapshot taken while the run played (the loop may have gone back
  // to the menu since, which clears the run's opponents).
  nlohmann::json LastInRun(const std::string& name) const {
    for (auto it = dumps.rbegin(); it != dumps.rend(); ++it)
      if ((*it)["Modules"].value("statusGame", -1) == 2)
        return (*it)["Modules"].value(name, nlohmann::json());
    return {};
  }
};

ClientRun RunClient(const std::string& dataDir, const std::string& base, double seconds,
                    const std::string& script) {
  std::string scriptPath = dataDir + "/script.txt";
  std::ofstream(scriptPath) << script;
  ChildProcess c;
  ClientRun run;
  if (!c.Start({TZ_CLIENT_BIN, "--headless", "--scene", "main", "--autopilot", "--seed", "1",
                "--seconds", std::to_string(seconds), "--data-dir", dataDir, "--score-service",
                base, "--script", scriptPath, "--dump", "-"},
               -1, -1, dataDir + "/client.err"))
    return run;
  while (auto line = c.ReadLine(std::chrono::seconds(120))) {
    auto j = nlohmann::json::parse(*line, nullptr, false);
    if (!j.is_discarded()) run.dumps.push_back(std::move(j));
  }
  c.Stop();
  return run;
}

std::string TempFolder() {
  std::string p = (fs::temp_directory_path() / "tz-client-XXXXXX").string();
  return ::mkdtemp(p.data()) ? p : std::string();
}

}  // namespace

TEST(ScoreClient, PostsAtTheRunResetAndPassesGhostOpponentsFromTheCountryList) {
  std::string dir = TempFolder();
  ScoreProcess s;
  ASSERT_TRUE(s.Start({"--data-dir", dir}));
  for (auto [id, name, score] : {std::tuple{"g1", "Ghost+One", 150},
                                 {"g2", "Ghost+Two", 600},
                                 {"g3", "Ghost+Three", 900000},
                                 {"g4", "Low", 50}})
    ASSERT_EQ(s.Post("/PostScoreTZ.php", "table=useTramzoom&idUser=" + std::string(id) + "&name=" +
                                             name + "&avatar=Null&score=" + std::to_string(score) +
                                             "&country=Null&win=0&lose=0&fail=0"),
              "Done");
  std::string base = "http://127.0.0.1:" + std::to_string(s.port()) + "/";
  fs::create_directories(dir + "/client");
  std::string script = "0.0 set winNow 3\n0.0 set loseNow 1\n0.0 set failNow 2\n";
  for (int t = 1; t < 40; ++t) script += std::to_string(t) + " dump\n";
  ClientRun run = RunClient(dir + "/client", base, 40, script);
  ASSERT_FALSE(run.dumps.empty());
  EXPECT_EQ(run.Last("winNow"), 0) << "cleared by the service's Done";
  EXPECT_EQ(run.Last("loseNow"), 0);
  EXPECT_EQ(run.Last("failNow"), 0);
  // The ghosts at or above the player's best (100) came in best first; the run passed the
  // two lower ones and still has the top one ahead.
  EXPECT_EQ(run.LastInRun("fbHighScore"), nlohmann::json::array({900000.0}));
  EXPECT_EQ(run.LastInRun("fbNameEnemy"), nlohmann::json::array({"Ghost Three"}));
  // The service holds the player's post with the counters it carried.
  std::string racers = s.Post("/GetDataMultiplayerTZ.php", "table=useTramzoom&limit=30");
  EXPECT_NE(racers.find(";Null;3"), std::string::npos) << racers;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(ScoreClient, WithoutAnAnswerTheRaceCountersWaitForTheNextPost) {
  std::string dir = TempFolder();
  // Nothing listens there: every request fails.
  std::string base = "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/";
  ClientRun run = RunClient(dir, base, 8, "0.0 set winNow 3\n7.5 dump end\n");
  ASSERT_FALSE(run.dumps.empty());
  EXPECT_EQ(run.Last("winNow"), 3);
  EXPECT_EQ(run.Last("fbHighScore"), nlohmann::json::array());
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace tz::test
