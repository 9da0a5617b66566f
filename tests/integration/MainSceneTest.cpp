// The client's `--scene main`: the loading scene builds the pool while its bar fills, the
// main scene replaces it and starts a run on the real track, and five minutes of play lay
// only valid segments that touch end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "support/HeadlessRun.h"

namespace tz {
namespace {

// The scene code lists and every code's substitutes and length, read from the loading
// scene's pool (its prefab and the prefabs of its templates).
struct PoolData {
  std::vector<std::vector<std::string>> scenes;
  std::map<std::string, std::vector<std::string>> substitutes;
  std::map<std::string, double> lengths;
};

nlohmann::json ReadContent(const std::string& rel) {
  std::ifstream in(std::string(TZ_TEST_CONTENT_DIR) + "/" + rel);
  return nlohmann::json::parse(in);
}

// An entry's TerrainInformation settings: its prefab's, then its own on top.
nlohmann::json TerrainInfo(const nlohmann::json& entry) {
  nlohmann::json info = nlohmann::json::object();
  if (entry.contains("prefab"))
    info = TerrainInfo(ReadContent("prefabs/" + entry["prefab"].get<std::string>() + ".json"));
  for (auto& c : entry.value("components", nlohmann::json::array()))
    if (c["type"] == "TerrainInformation") info.update(c);
  return info;
}

PoolData ReadPool() {
  PoolData d;
  const nlohmann::json loading = ReadContent("scenes/loading.json");
  for (auto& obj : loading["objects"]) {
    if (obj["name"] != "Pool") continue;
    nlohmann::json pool = obj.contains("prefab")
                              ? ReadContent("prefabs/" + obj["prefab"].get<std::string>() + ".json")
                              : obj;
    for (auto& c : pool["components"])
      if (c["type"] == "CreatePoolTerrains")
        for (auto& list : c["listSceneTerrain"])
          d.scenes.push_back(list.get<std::vector<std::string>>());
    for (auto& tmpl : pool["children"]) {
      nlohmann::json info = TerrainInfo(tmpl);
      std::string code = info.value("codeTerrain", "A00");
      d.lengths[code] = info.value("lengthTerrain", 5.0);
      d.substitutes[code] = info.value("listTerrainRan", std::vector<std::string>{});
    }
  }
  return d;
}

TEST(MainScene, LoadsThroughTheLoadingSceneAndRunsFiveMinutesOnTouchingSegments) {
  const PoolData pool = ReadPool();
  ASSERT_GE(pool.scenes.size(), 2u);
  std::string script = "0 set gameGuide \"NO\"\n";
  for (int i = 1; i <= 60; ++i)
    script += std::to_string(i * 0.1) + " dump l" + std::to_string(i) + "\n";
  for (int s = 5; s <= 300; s += 5)
    script += std::to_string(s) + " dump s" + std::to_string(s) + "\n";
  script += "150 call UpdateIndexRunTerrain\n150 dump saved\n";
  // The bot plays, so the run goes on across the city's obstacles (a new run after a crash).
  tz::client::Options o;
  std::string data = test::MakeTempDataDir();
  ASSERT_FALSE(data.empty());
  o.dataDir = data;
  o.clock = "2026-03-05T10:00:00";
  o.headless = true;
  o.autopilot = true;
  o.scene = "main";
  o.seconds = 300.5;
  o.content = TZ_TEST_CONTENT_DIR;
  o.scriptText = script;
  std::ostringstream out;
  o.dumpStream = &out;
  int code = 0;
  {
    tz::client::ClientApp app(o);
    code = app.Run();
  }
  std::filesystem::remove_all(data);
  ASSERT_EQ(code, 0);
  test::RunResult r;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) r.dumps.push_back(nlohmann::json::parse(line));

  // Loading: the bar's progress only grows, reaches 1, then the main scene takes over.
  float lastProgress = 0.0f;
  bool sawPartial = false, sawMain = false;
  for (int i = 1; i <= 60; ++i) {
    auto d = r.At("l" + std::to_string(i));
    ASSERT_TRUE(d.is_object()) << i;
    if (d["scene"] == "main") {
      sawMain = true;
      EXPECT_FLOAT_EQ(lastProgress, 1.0f) << "the main scene comes only with a full pool";
      continue;
    }
    EXPECT_FALSE(sawMain) << "no way back to the loading scene";
    EXPECT_EQ(d["scene"], "loading");
    float p = d["track"]["poolProgress"];
    EXPECT_GE(p, lastProgress);
    sawPartial |= p > 0.0f && p < 1.0f;
    lastProgress = p;
    EXPECT_EQ(d["Modules"]["statusGame"], 0) << "no run while loading";
  }
  EXPECT_TRUE(sawPartial) << "the bar was seen part-way";
  EXPECT_TRUE(sawMain) << "the main scene loaded within 6 s";

  // Five minutes of play.
  std::set<std::string> seen;
  std::set<int> scenesSeen;
  int samplesMoved = 0;
  double lastFirstZ = 1e9;
  for (int s = 5; s <= 300; s += 5) {
    SCOPED_TRACE("second " + std::to_string(s));
    auto d = r.At("s" + std::to_string(s));
    ASSERT_EQ(d["scene"], "main");
    auto& track = d["track"];
    EXPECT_FLOAT_EQ(track["poolProgress"].get<float>(), 1.0f);
    int scene = track["indexScenesNow"];
    ASSERT_GE(scene, 0);
    ASSERT_LT(scene, static_cast<int>(pool.scenes.size()));
    scenesSeen.insert(scene);
    const auto& codes = pool.scenes[scene];
    // Along the track from back to front: while a bonus scene rewinds (the stream runs
    // backwards) each segment is laid behind the one before.
    nlohmann::json laid = track["laid"];
    std::sort(laid.begin(), laid.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
      return a["z"].get<double>() < b["z"].get<double>();
    });
    bool rewinding = track["runFront"].get<int>() < 0;
    ASSERT_GE(laid.size(), 4u);
    ASSERT_LE(laid.size(), 6u);
    // Codes that may stand anywhere in this scene: its own and their substitutes.
    std::set<std::string> valid(codes.begin(), codes.end());
    for (auto& c : codes)
      for (auto& alt : pool.substitutes.at(c)) valid.insert(alt);
    for (size_t i = 0; i < laid.size(); ++i) {
      std::string code = laid[i]["code"];
      seen.insert(code);
      ASSERT_TRUE(valid.count(code)) << code << " in scene " << scene;
      EXPECT_DOUBLE_EQ(laid[i]["length"].get<double>(), pool.lengths.at(code));
      if (i > 0) {
        double gap = laid[i]["z"].get<double>() - laid[i - 1]["z"].get<double>() -
                     0.5 * (laid[i]["length"].get<double>() + laid[i - 1]["length"].get<double>());
        EXPECT_NEAR(gap, 0.0, 0.01) << "segments " << i - 1 << " and " << i;
      }
    }
    // The hero's place (z = 0) is on the laid track, never past its back end.
    double back = laid[0]["z"].get<double>() - 0.5 * laid[0]["length"].get<double>();
    double front = laid.back()["z"].get<double>() + 0.5 * laid.back()["length"].get<double>();
    EXPECT_LT(back, 0.0);
    if (!rewinding) {
      EXPECT_GT(front, 100.0);
    }
    double firstZ = laid[0]["z"].get<double>();
    if (std::abs(firstZ - lastFirstZ) > 1e-3) ++samplesMoved;
    lastFirstZ = firstZ;
  }
  EXPECT_GT(samplesMoved, 40) << "the track kept moving";
  EXPECT_GE(seen.size(), 10u);
  auto end = r.At("end");
  EXPECT_GT(end["autopilot"]["playSeconds"].get<double>(), 200.0);

  // The saved place taken by name from the script: stored in the registry (and the store).
  auto saved = r.At("saved");
  ASSERT_TRUE(saved.is_object());
  EXPECT_GE(saved["Modules"]["indexRunTerrain"].get<int>(), 0);
  std::string replay = saved["Modules"]["listCodeTerrain"];
  if (!replay.empty()) {
    std::string laidCodes;
    for (auto& seg : saved["track"]["laid"])
      laidCodes += (laidCodes.empty() ? "" : ";") + seg["code"].get<std::string>();
    EXPECT_EQ(replay, laidCodes);
  }
}

TEST(MainScene, TheRunHasItsChaserFollowingCameraPanelsAndPause) {
  // The bot presses play on the menu and plays; the script gives the hero a magnet, pauses
  // with the back key, resumes with a tap on the dialog's resume button, and pauses again
  // with a tap on the pause button.
  std::string script = "0 set gameGuide \"NO\"\n";
  for (int i = 0; i < 40; ++i)
    script += std::to_string(8.0 + i * 0.15) + " dump c" + std::to_string(i) + "\n";
  script +=
      "14 call hero.RunFunctionItem TypeItems.magnet 0 false\n"
      "14.4 dump magnet\n"
      "14.5 key back\n"
      "14.8 dump paused\n"
      "15 tap 240 355\n"
      "15.5 dump counting\n"
      "19 dump resumed\n"
      "19.5 tap 448 32\n"
      "20 dump pausedAgain\n";
  test::RunPlace place;
  place.autopilot = true;
  auto r = test::RunHeadless(place, "main", script, 20.2);
  ASSERT_EQ(r.exitCode, 0);

  // The camera follows the hero across the lanes and the chaser runs behind him.
  int followed = 0;
  for (int i = 0; i < 40; ++i) {
    auto d = r.At("c" + std::to_string(i));
    ASSERT_TRUE(d.contains("camera") && d.contains("chaser")) << i;
    double heroX = d["hero"]["x"], camX = d["camera"]["x"], chaserZ = d["chaser"]["z"];
    EXPECT_LE(std::abs(camX - heroX), 5.0) << i;
    if (std::abs(camX - heroX) < 0.5) ++followed;
    EXPECT_LT(chaserZ, d["hero"]["z"].get<double>()) << i;
  }
  EXPECT_GT(followed, 20);

  // The magnet's timer panel carries its icon.
  auto m = r.At("magnet");
  EXPECT_TRUE(m["Modules"]["useMagnet"].get<bool>());
  ASSERT_EQ(m["panels"].size(), 1u);
  EXPECT_EQ(m["panels"][0]["icon"], "IconMagnet");

  auto paused = r.At("paused");
  EXPECT_TRUE(paused["pause"]["shown"].get<bool>());
  EXPECT_EQ(paused["pause"]["timeScale"], 0.0);
  auto counting = r.At("counting");
  EXPECT_FALSE(counting["pause"]["shown"].get<bool>()) << "the resume button closed the dialog";
  EXPECT_TRUE(counting["pause"]["countShown"].get<bool>());
  EXPECT_EQ(r.Get("resumed", "pause", "timeScale"), 1.0);
  auto again = r.At("pausedAgain");
  EXPECT_TRUE(again["pause"]["shown"].get<bool>()) << "the pause button opened it";
  EXPECT_EQ(again["pause"]["timeScale"], 0.0);
}

TEST(MainScene, TheMultipliersPopUpSoundsEachTimeItShows) {
  // The "+N" pop-up carries the bonus text's sound: each pick-up of the multiplier plays it.
  test::RunPlace place;
  place.autopilot = true;
  auto r =
      test::RunHeadless(place, "main",
                        "0 set gameGuide \"NO\"\n7.9 dump before\n"
                        "8 call hero.RunFunctionItem TypeItems.xpoint 0 false\n8.1 dump after\n",
                        8.2);
  ASSERT_EQ(r.exitCode, 0);
  auto after = r.At("after");
  int bonusText = 0;
  for (const auto& s : after["sounds"]) bonusText += s["clip"] == "BonusText";
  EXPECT_EQ(bonusText, 1) << after["sounds"].dump();
}

TEST(MainScene, ABrokenMainSceneFileEndsTheRunWithAnError) {
  // The loading scene asks for "main"; with a content folder whose main scene is broken the
  // run stops at the switch instead of running on an empty world.
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("tz-content-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  fs::copy(fs::path(TZ_TEST_CONTENT_DIR) / "prefabs", dir / "prefabs", fs::copy_options::recursive);
  fs::copy_file(fs::path(TZ_TEST_CONTENT_DIR) / "scenes/loading.json", dir / "scenes/loading.json");
  std::ofstream(dir / "scenes/main.json") << "{\"objects\": [ {";
  tz::client::Options o;
  std::string data = test::MakeTempDataDir();
  o.dataDir = data;
  o.headless = true;
  o.scene = "main";
  o.seconds = 5;
  o.content = dir.string();
  o.scriptText = "# nothing\n";
  std::ostringstream out;
  o.dumpStream = &out;
  int code = 0;
  {
    tz::client::ClientApp app(o);
    code = app.Run();
  }
  EXPECT_EQ(code, 1);
  fs::remove_all(dir);
  fs::remove_all(data);
}

}  // namespace
}  // namespace tz
