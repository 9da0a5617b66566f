// The client's `--scene main`: the loading scene builds the pool while its bar fills, the
// main scene replaces it and starts a run on the real track, and five minutes of play lay
// only valid segments that touch end to end.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "support/HeadlessRun.h"

namespace tz {
namespace {

// The scene code lists and every code's substitutes, read from the loading scene's pool.
struct PoolData {
  std::vector<std::vector<std::string>> scenes;
  std::map<std::string, std::vector<std::string>> substitutes;
  std::map<std::string, double> lengths;
};

PoolData ReadPool() {
  PoolData d;
  std::ifstream in(std::string(TZ_TEST_CONTENT_DIR) + "/scenes/loading.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  for (auto& obj : scene["objects"]) {
    if (obj["name"] != "Pool") continue;
    for (auto& list : obj["components"][0]["listSceneTerrain"])
      d.scenes.push_back(list.get<std::vector<std::string>>());
    for (auto& tmpl : obj["children"]) {
      std::string prefab = tmpl.value("prefab", "");
      std::ifstream pf(std::string(TZ_TEST_CONTENT_DIR) + "/prefabs/" + prefab + ".json");
      nlohmann::json info = nlohmann::json::parse(pf)["components"][0];
      for (auto& c : tmpl.value("components", nlohmann::json::array()))
        if (c["type"] == "TerrainInformation") info.update(c);
      std::string code = info["codeTerrain"];
      d.lengths[code] = info["lengthTerrain"];
      d.substitutes[code] = info.value("listTerrainRan", std::vector<std::string>{});
    }
  }
  return d;
}

TEST(MainScene, LoadsThroughTheLoadingSceneAndRunsFiveMinutesOnTouchingSegments) {
  const PoolData pool = ReadPool();
  ASSERT_GE(pool.scenes.size(), 2u);
  std::string script = "0 set gameGuide \"NO\"\n";
  for (int i = 1; i <= 40; ++i) script += std::to_string(i * 0.1) + " dump l" + std::to_string(i) + "\n";
  for (int s = 5; s <= 300; s += 5) script += std::to_string(s) + " dump s" + std::to_string(s) + "\n";
  script += "150 call UpdateIndexRunTerrain\n150 dump saved\n";
  auto r = test::RunHeadless("main", script, 300.5);
  ASSERT_EQ(r.exitCode, 0) << r.raw.substr(0, 2000);

  // Loading: the bar's progress only grows, reaches 1, then the main scene takes over.
  float lastProgress = 0.0f;
  bool sawPartial = false, sawMain = false;
  for (int i = 1; i <= 40; ++i) {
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
  EXPECT_TRUE(sawMain) << "the main scene loaded within 4 s";

  // Five minutes of the run.
  double lastScore = -1;
  std::set<std::string> seen;
  for (int s = 5; s <= 300; s += 5) {
    SCOPED_TRACE("second " + std::to_string(s));
    auto d = r.At("s" + std::to_string(s));
    ASSERT_EQ(d["scene"], "main");
    auto& track = d["track"];
    EXPECT_FLOAT_EQ(track["poolProgress"].get<float>(), 1.0f);
    int scene = track["indexScenesNow"];
    ASSERT_GE(scene, 0);
    ASSERT_LT(scene, static_cast<int>(pool.scenes.size()));
    const auto& codes = pool.scenes[scene];
    auto& laid = track["laid"];
    ASSERT_EQ(laid.size(), 5u);
    // Codes that may stand anywhere in this scene: its own and their substitutes.
    std::set<std::string> valid(codes.begin(), codes.end());
    for (auto& c : codes)
      for (auto& alt : pool.substitutes.at(c)) valid.insert(alt);
    for (size_t i = 0; i < laid.size(); ++i) {
      std::string code = laid[i]["code"];
      seen.insert(code);
      EXPECT_TRUE(valid.count(code)) << code;
      EXPECT_DOUBLE_EQ(laid[i]["length"].get<double>(), pool.lengths.at(code));
      if (i > 0) {
        double gap = laid[i]["z"].get<double>() - laid[i - 1]["z"].get<double>() -
                     0.5 * (laid[i]["length"].get<double>() + laid[i - 1]["length"].get<double>());
        EXPECT_NEAR(gap, 0.0, 0.01) << "segments " << i - 1 << " and " << i;
      }
    }
    // The hero stands on the ground of a laid segment, at the track's origin.
    double back = laid[0]["z"].get<double>() - 0.5 * laid[0]["length"].get<double>();
    EXPECT_LT(back, 0.0);
    EXPECT_NEAR(d["hero"]["y"].get<double>(), 0.0, 0.05);
    EXPECT_NEAR(d["hero"]["z"].get<double>(), 0.0, 0.05);
    EXPECT_EQ(d["Modules"]["statusGame"], 2);
    double score = d["Modules"]["scorePlayer"];
    EXPECT_GT(score, lastScore);
    lastScore = score;
  }
  EXPECT_GE(seen.size(), 4u);
  // The speed ramp ran all the way: 0.78 + 0.001 a step every 3 s.
  double speed = r.At("s300")["Modules"]["speedGame"];
  EXPECT_NEAR(speed, 0.78 + 0.001 * 99, 0.0015);

  // The saved place taken by name from the script: stored in the registry (and the store).
  auto saved = r.At("saved");
  ASSERT_TRUE(saved.is_object());
  int index = saved["Modules"]["indexRunTerrain"];
  EXPECT_GE(index, 0);
  EXPECT_EQ(saved["Modules"]["indexTypeTerrain"], saved["track"]["indexScenesNow"]);
  std::string replay = saved["Modules"]["listCodeTerrain"];
  if (!replay.empty()) {
    std::string laidCodes;
    for (auto& seg : saved["track"]["laid"])
      laidCodes += (laidCodes.empty() ? "" : ";") + seg["code"].get<std::string>();
    EXPECT_EQ(replay, laidCodes);
  }
  EXPECT_GT(saved["prefs"].size(), r.At("s145")["prefs"].size()) << "the place keys were saved";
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
