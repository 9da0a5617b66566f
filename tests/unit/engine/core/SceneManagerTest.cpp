// Scenes replaced at the end of a frame, objects that survive scene loads, and a scene that
// cannot be read leaving the running one in place.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {

// Records its hooks into a shared journal, asks for a scene from Update when told to, and
// counts a repeating timed call.
class SceneProbe : public Component {
  TZ_COMPONENT(SceneProbe)
 public:
  std::string tag;
  std::string loadOnUpdate;  // a scene to ask for on the first Update
  int ticks = 0;
  static inline std::vector<std::string> journal;

  void Start() override { journal.push_back(tag + ".Start"); }
  void Update() override {
    if (!loadOnUpdate.empty()) {
      SceneManager::Of(world()).LoadScene(loadOnUpdate);
      journal.push_back(tag + ".asks " + loadOnUpdate);
      loadOnUpdate.clear();
    }
  }
  void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
  void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
  void Tick() { ++ticks; }
};

TZ_REFLECT(SceneProbe) {
  t.Field("tag", &SceneProbe::tag).Field("loadOnUpdate", &SceneProbe::loadOnUpdate);
  t.Method("Tick", &SceneProbe::Tick);
}

namespace {

const bool kRegistered = (SceneProbe::StaticType(), true);

struct Content {
  test::TempDir dir;
  Content() {
    std::filesystem::create_directories(dir.path() / "scenes");
    Write("first", R"({"objects": [
      {"name": "Menu", "components": [{"type": "SceneProbe", "tag": "menu",
                                        "loadOnUpdate": "second"}],
       "children": [{"name": "Button"}]},
      {"name": "Pool", "position": [1, 2, 3], "children": [
        {"name": "Copy", "components": [{"type": "SceneProbe", "tag": "copy"}]}]},
      {"name": "Holder", "position": [10, 0, 0], "children": [
        {"name": "Kept", "position": [0, 5, 0]}]}
    ]})");
    Write("second", R"({"objects": [
      {"name": "Camera", "components": [{"type": "SceneProbe", "tag": "camera"}]}
    ]})");
    Write("broken", R"({"objects": [ {"name": )");
  }
  void Write(const std::string& name, const std::string& text) {
    test::WriteFile(dir.path() / "scenes" / (name + ".json"), text);
  }
};

TEST(SceneManager, ReplacesTheSceneAtTheEndOfTheFrameAndKeepsMarkedTrees) {
  Content c;
  World w;
  SceneManager& scenes = SceneManager::Of(w);
  scenes.SetContentDir(c.dir.path().string());
  ASSERT_TRUE(scenes.LoadSceneNow("first")) << scenes.lastError();
  EXPECT_EQ(scenes.activeScene(), "first");

  GameObject* pool = w.Find("Pool");
  GameObject* kept = w.Find("Holder/Kept");
  auto* copy = w.Find("Pool/Copy")->GetComponent<SceneProbe>();
  scenes.DontDestroyOnLoad(pool);
  scenes.DontDestroyOnLoad(kept);  // inside another object: moved to the top, placed as before
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_EQ(kept->transform().position(), Vec3(10, 5, 0));
  copy->InvokeRepeating("Tick", 0.0f, 0.02f);

  std::vector<const GameObject*> goingSeen, stayingSeen;
  GameObject* button = w.Find("Menu/Button");
  scenes.onBeforeUnload.push_back([&](const SceneManager::DiesPredicate& dies) {
    for (const GameObject* g : {w.Find("Menu"), button, w.Find("Holder")})
      if (dies(g)) goingSeen.push_back(g);
    for (GameObject* g : {pool, copy->gameObject(), kept})
      if (!dies(g)) stayingSeen.push_back(g);
  });

  SceneProbe::journal.clear();
  w.Step(0.02f);
  // The old scene ran its whole frame (the request came from Update), then went.
  const std::vector<std::string> frame = SceneProbe::journal;
  auto at = [&](const std::string& e) {
    return std::find(frame.begin(), frame.end(), e) - frame.begin();
  };
  ASSERT_LT(at("menu.asks second"), static_cast<long>(frame.size()));
  EXPECT_LT(at("menu.asks second"), at("menu.LateUpdate"));
  EXPECT_LT(at("menu.LateUpdate"), at("menu.OnDestroy"));
  EXPECT_EQ(at("copy.OnDestroy"), static_cast<long>(frame.size())) << "the pool's copy lives on";
  EXPECT_EQ(goingSeen.size(), 3u);
  EXPECT_EQ(stayingSeen.size(), 3u);

  EXPECT_EQ(scenes.activeScene(), "second");
  EXPECT_EQ(scenes.loadCount(), 2);
  EXPECT_EQ(w.Find("Menu"), nullptr);
  EXPECT_EQ(w.Find("Holder"), nullptr);
  EXPECT_EQ(w.Find("Pool"), pool);
  EXPECT_EQ(w.Find("Pool/Copy"), copy->gameObject());
  EXPECT_EQ(w.Find("Kept"), kept);
  EXPECT_EQ(pool->transform().position(), Vec3(1, 2, 3));
  ASSERT_NE(w.Find("Camera"), nullptr);

  // The new scene starts on the next frame; the kept object's timed calls go on.
  int ticks = copy->ticks;
  SceneProbe::journal.clear();
  w.Step(0.02f);
  EXPECT_EQ(SceneProbe::journal.front(), "camera.Start");
  EXPECT_GT(copy->ticks, ticks);

  // Kept trees stay through every later load, too. (The hook above looks at the first
  // scene's objects, which are gone now.)
  scenes.onBeforeUnload.clear();
  scenes.LoadScene("second");
  w.Step(0.02f);
  EXPECT_EQ(w.Find("Pool/Copy"), copy->gameObject());
  EXPECT_EQ(scenes.loadCount(), 3);
}

TEST(SceneManager, ASceneThatCannotBeLoadedLeavesTheRunningOne) {
  Content c;
  for (const char* bad : {"missing", "broken"}) {
    SCOPED_TRACE(bad);
    World w;
    SceneManager& scenes = SceneManager::Of(w);
    scenes.SetContentDir(c.dir.path().string());
    ASSERT_TRUE(scenes.LoadSceneNow("second"));
    GameObject* camera = w.Find("Camera");
    scenes.LoadScene("first");
    scenes.LoadScene(bad);  // the later request in a frame wins
    w.Step(0.02f);
    EXPECT_EQ(w.Find("Camera"), camera);
    EXPECT_EQ(w.Find("Menu"), nullptr);
    EXPECT_EQ(scenes.activeScene(), "second");
    EXPECT_NE(scenes.lastError().find(bad), std::string::npos) << scenes.lastError();
    EXPECT_FALSE(scenes.LoadSceneNow(bad));
  }
}

}  // namespace
}  // namespace tz
