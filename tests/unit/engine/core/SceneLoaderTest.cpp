// Damaged scene and prefab files: every wrongly typed setting and every runaway prefab is a
// load error with a message naming the file and the setting, never an exception, and the
// client stops with exit code 1 on such a scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "support/HeadlessRun.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

// A content folder of its own: scenes/ and prefabs/ written by the test.
class ContentDir {
 public:
  ContentDir() {
    std::filesystem::create_directories(dir_.path() / "scenes");
    std::filesystem::create_directories(dir_.path() / "prefabs");
  }
  void Scene(const std::string& name, const std::string& json) {
    test::WriteFile(dir_.path() / "scenes" / (name + ".json"), json);
  }
  void Prefab(const std::string& name, const std::string& json) {
    test::WriteFile(dir_.path() / "prefabs" / (name + ".json"), json);
  }
  std::string path() const { return dir_.path().string(); }

 private:
  test::TempDir dir_;
};

TEST(SceneLoader, WronglyTypedSettingsAreErrorsNamingFileAndSetting) {
  struct Case {
    const char* scene;  // the scene file's text
    const char* named;  // what the message must name
  } cases[] = {
      {R"({"objects": [{"name": 5}]})", "\"name\" is a text, not 5"},
      {R"({"objects": [{"name": "A", "active": "yes"}]})", "'A'"},
      {R"({"objects": [{"active": "yes"}]})", "\"active\" is true or false, not \"yes\""},
      {R"({"objects": [{"prefab": 5}]})", "\"prefab\" is the name of a prefab, not 5"},
      {R"({"objects": [{"prefab": ""}]})", "\"prefab\""},
      {R"({"objects": [{"layer": 7}]})", "\"layer\" is the name of a layer, not 7"},
      {R"({"objects": [{"position": [0, "1", 2]}]})", "\"position\" is [x, y, z]"},
      {R"({"objects": [{"scale": [1, 1e300, 1]}]})", "\"scale\" is [x, y, z]"},
      {R"({"objects": [{"rotation": 90}]})", "\"rotation\""},
      {R"({"objects": [{"components": {"type": "X"}}]})", "\"components\" is an array"},
      {R"({"objects": [{"children": "none"}]})", "\"children\" is an array"},
      {R"({"objects": [{"children": [{"name": false}]}]})", "\"name\" is a text, not false"},
      {R"({"objects": {"name": "A"}})", "\"objects\" is an array"},
      {R"({"layers": "Default"})", "\"layers\" is an array"},
      {R"({"layers": [3]})", "a layer is named by a text, not 3"},
      {R"({"objects": [{"components": [{"type": 3}]}]})", "needs a \"type\""},
      {R"([1, 2])", "a scene file is a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    ContentDir content;
    content.Scene("bad", c.scene);
    World world;
    SceneLoader loader(content.path());
    EXPECT_FALSE(loader.LoadScene(world, "bad"));
    std::string text = loader.ErrorText();
    EXPECT_NE(text.find("scenes/bad.json"), std::string::npos) << text;
    EXPECT_NE(text.find(c.named), std::string::npos) << text;
  }
}

TEST(SceneLoader, AFolderNamedAsAFileIsAnErrorNotAnAbort) {
  // An include or prefab path that names a folder: the folder opens like a file but reports
  // an absurd size.
  ContentDir content;
  SceneLoader loader(content.path());
  EXPECT_FALSE(loader.ReadJson("scenes"));
  EXPECT_NE(loader.ErrorText().find("scenes"), std::string::npos) << loader.ErrorText();
}

TEST(SceneLoader, AWronglyTypedPrefabEntryNamesThePrefabFile) {
  ContentDir content;
  content.Prefab("crate", R"({"name": "Crate", "children": [{"active": 1}]})");
  content.Scene("s", R"({"objects": [{"prefab": "crate"}]})");
  World world;
  SceneLoader loader(content.path());
  EXPECT_FALSE(loader.LoadScene(world, "s"));
  EXPECT_NE(loader.ErrorText().find("prefabs/crate.json"), std::string::npos) << loader.ErrorText();
}

TEST(SceneLoader, APrefabThatHoldsItselfTwiceStopsAtTheObjectLimit) {
  // Two copies of itself per level: the depth limit alone would allow 2^32 objects.
  ContentDir content;
  content.Prefab("fan", R"({"name": "Fan", "children": [{"prefab": "fan"}, {"prefab": "fan"}]})");
  World world;
  SceneLoader loader(content.path());
  EXPECT_EQ(loader.InstantiatePrefab(world, "fan", nullptr), nullptr);
  EXPECT_NE(loader.ErrorText().find("prefabs/fan.json"), std::string::npos);
  EXPECT_NE(loader.ErrorText().find("more than 100000 objects"), std::string::npos)
      << loader.ErrorText().substr(0, 400);
  // The copy is refused whole: nothing of it stays in the world.
  world.Step(0.02f);
  EXPECT_EQ(world.liveObjectCount(), 0u);
}

TEST(SceneLoader, APrefabIsParsedOnceAndAnEditedOneAgain) {
  ContentDir content;
  content.Prefab("crate", R"({"name": "Crate", "children": [{"name": "Lid"}]})");
  World world;
  SceneLoader loader(content.path());
  GameObject* a = loader.InstantiatePrefab(world, "crate", nullptr);
  GameObject* b = loader.InstantiatePrefab(world, "crate", nullptr);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(b->name(), "Crate");
  // Unchanged bytes: the same parsed form, for this loader and for another one.
  EXPECT_EQ(loader.ReadShared("prefabs/crate.json"), loader.ReadShared("prefabs/crate.json"));
  SceneLoader other(content.path());
  EXPECT_EQ(other.ReadShared("prefabs/crate.json"), loader.ReadShared("prefabs/crate.json"));
  // An edit between two loads is seen by the next one, whatever the file's time stamps say.
  content.Prefab("crate", R"({"name": "Box", "children": [{"name": "Lid"}]})");
  GameObject* c = loader.InstantiatePrefab(world, "crate", nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name(), "Box");
  // And a file damaged since is an error, not the old form.
  content.Prefab("crate", R"({"name": "Box", )");
  EXPECT_EQ(loader.InstantiatePrefab(world, "crate", nullptr), nullptr);
  EXPECT_NE(loader.ErrorText().find("prefabs/crate.json: not valid JSON"), std::string::npos)
      << loader.ErrorText();
}

TEST(SceneLoader, AKeyWrittenTwiceIsRefusedNamingFileNodeAndKey) {
  // A prefab read through the shared parse, or a scene read on its own: either way the load
  // stops, and the message says where the second key stands.
  struct Case {
    const char* prefab;  // the prefab file's text (empty: the scene has the fault)
    const char* scene;
    const char* named;
  } cases[] = {
      {R"({"name": "Crate", "children": [{"name": "Lid", "position": [0, 1, 0],
           "position": [0, 2, 0]}]})",
       R"({"objects": [{"prefab": "crate"}]})",
       "prefabs/crate.json: node \"Crate/Lid\": the key \"position\" is written twice"},
      {R"({"name": "Crate", "children": [{"name": "Lid"}, {"name": "Hinge", "components": [
           {"type": "RectTransform", "sizeDelta": [1, 1]},
           {"type": "Image", "sprite": "A", "color": [1, 1, 1, 1], "sprite": "B"}]}]})",
       R"({"objects": [{"prefab": "crate"}]})",
       "prefabs/crate.json: node \"Crate/Hinge\", component \"Image\": the key \"sprite\""},
      {"", R"({"objects": [{"name": "A", "children": [{"name": "B", "name": "C"}]}]})",
       "scenes/s.json: node \"A/C\": the key \"name\" is written twice"},
      {"", R"({"layers": ["UI"], "objects": [], "layers": ["Hero"]})",
       "scenes/s.json: the top level: the key \"layers\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    ContentDir content;
    if (*c.prefab) content.Prefab("crate", c.prefab);
    content.Scene("s", c.scene);
    World world;
    SceneLoader loader(content.path());
    EXPECT_FALSE(loader.LoadScene(world, "s"));
    EXPECT_NE(loader.ErrorText().find(c.named), std::string::npos) << loader.ErrorText();
  }
  // The same keys in different objects are no fault.
  ContentDir content;
  content.Prefab("crate", R"({"name": "Crate", "position": [0, 1, 0],
      "children": [{"name": "Lid", "position": [0, 2, 0]}, {"name": "Box"}]})");
  content.Scene("s", R"({"objects": [{"prefab": "crate"}, {"prefab": "crate"}]})");
  World world;
  SceneLoader loader(content.path());
  EXPECT_TRUE(loader.LoadScene(world, "s")) << loader.ErrorText();
}

TEST(SceneLoader, TheClientStopsWithExitCodeOneOnADamagedScene) {
  ContentDir content;
  content.Scene("broken", R"({"objects": [{"name": "A", "layer": 7}]})");
  test::RunPlace place;
  place.fixtures = content.path();
  ::testing::internal::CaptureStderr();
  auto r = test::RunHeadless(place, "broken", "", 0.1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(err.find("\"layer\" is the name of a layer, not 7"), std::string::npos) << err;
}

}  // namespace
}  // namespace tz
