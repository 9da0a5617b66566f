// The generated models and clip sets: up to date with their generator, the bones the game
// attaches items to on every character, every worn item fitting every body, clip tracks that
// name real bones and clip lengths that fit the hero's tuning.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/anim/Animation.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTypes.h"
#include "game/core/GameRecords.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/runner/PlaySparksSkis.h"
#include "game/runner/SkisController.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = TZ_TEST_CONTENT_DIR;

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

Json ReadJsonFile(const fs::path& p) { return Json::parse(ReadFile(p), nullptr, false, true); }

// The characters of the catalogue with the body codes their item placements use.
struct Body {
  const char* prefab;
  const char* codeBody;
};
const Body kBodies[] = {{"model_hero_max", "N01"},     {"model_hero_stella", "N02"},
                        {"model_hero_tadita", "N03"},  {"model_hero_akio", "N04"},
                        {"model_hero_runubis", "N05"}, {"model_hero_rockstar", "N06"},
                        {"model_hero_kiki", "N07"}};

// Bones the clips animate and the items attach to.
const char* const kBones[] = {"Root",       "Board",      "Hips",       "Spine",      "Back",
                              "Head",       "UpperArm_L", "LowerArm_L", "Hand_L",     "UpperArm_R",
                              "LowerArm_R", "Hand_R",     "UpperLeg_L", "LowerLeg_L", "Foot_L",
                              "UpperLeg_R", "LowerLeg_R", "Foot_R"};

// The worn items: prefab, the name the game gives the worn copy, the bone it sits on.
struct Worn {
  std::string prefab, name, bone;
};
std::vector<Worn> WornItems() {
  std::vector<Worn> v = {
      {"model_shoe_left", "ShoeLeft", "Foot_L"}, {"model_shoe_right", "ShoeRight", "Foot_R"},
      {"model_magnet", "Magnet", "Hand_R"},      {"model_jetpack", "Rocket", "Back"},
      {"model_headstart", "Cable", "Board"},     {"model_parasol", "Parasol", "Hand_L"}};
  for (const char* b : {"tourister", "outspace", "splitex", "speedster", "impedus", "hunnybunny",
                        "rockguitar", "horus", "kareta", "turbo"})
    v.push_back({std::string("model_board_") + b, "Skis", "Board"});
  return v;
}

class Models : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameTypes();
    Modules::ResetStatics();
    Modules::world = &world;
  }
  void TearDown() override { Modules::world = nullptr; }
  GameObject* Load(const std::string& prefab, GameObject* parent = nullptr) {
    GameObject* g = loader.InstantiatePrefab(world, prefab, parent);
    EXPECT_NE(g, nullptr) << prefab << ": " << loader.ErrorText();
    EXPECT_TRUE(loader.errors().empty()) << prefab << ": " << loader.ErrorText();
    return g;
  }
  World world;
  SceneLoader loader{kContent.string()};
};

TEST(ModelGenerator, CommittedModelsAndClipSetsMatchTheGenerator) {
  std::string pattern = (fs::temp_directory_path() / "tz-models-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path out = pattern;
  std::string cmd = std::string(TZ_MODELGEN_BIN) + " --content '" + kContent.string() +
                    "' --out '" + out.string() + "' > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::set<std::string> made;
  for (const char* dir : {"prefabs", "clips"})
    for (auto& e : fs::directory_iterator(out / dir)) {
      fs::path rel = fs::path(dir) / e.path().filename();
      made.insert(rel.string());
      EXPECT_TRUE(ReadFile(e.path()) == ReadFile(kContent / rel))
          << rel << " differs from what tz_modelgen writes now: run `ninja -C build models`";
    }
  EXPECT_GT(made.size(), 50u);
  // No model left behind that the generator no longer makes.
  for (auto& e : fs::directory_iterator(kContent / "prefabs"))
    if (e.path().filename().string().starts_with("model_")) {
      EXPECT_TRUE(made.count("prefabs/" + e.path().filename().string())) << e.path();
    }
  fs::remove_all(out);
}

TEST_F(Models, EveryFigureHasEachBoneOnceStandsOnTheGroundAndLooksItsOwn) {
  std::vector<std::string> figures;
  for (const Body& b : kBodies) figures.push_back(b.prefab);
  figures.push_back("model_police");
  std::set<std::vector<float>> outfits;
  for (const std::string& f : figures) {
    SCOPED_TRACE(f);
    GameObject* g = Load(f);
    ASSERT_NE(g, nullptr);
    for (const char* bone : kBones) {
      GameObject* b = g->FindChild(bone);
      ASSERT_NE(b, nullptr) << bone;
      // Unique: a clip track or an item placement finds the bone by its name.
      std::vector<GameObject*> stack{g};
      int count = 0;
      while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        count += o->name() == bone;
        for (GameObject* c : o->children()) stack.push_back(c);
      }
      EXPECT_EQ(count, 1) << bone;
    }
    // The soles rest on y = 0, the head is near the top of a 2-unit figure.
    for (const char* foot : {"Foot_L", "Foot_R"}) {
      GameObject* sole = g->FindChild(foot)->FindChild("Sole");
      ASSERT_NE(sole, nullptr);
      auto* mr = sole->GetComponent<MeshRenderer>();
      ASSERT_NE(mr, nullptr);
      EXPECT_NEAR(sole->transform().position().y - mr->size.y * 0.5f, 0.0f, 0.01f);
    }
    float headY = g->FindChild("Head")->transform().position().y;
    EXPECT_GT(headY, 1.45f);
    EXPECT_LT(headY, 1.85f);
    auto* top = g->FindChild("Spine")->GetComponent<MeshRenderer>();
    auto* legs = g->FindChild("UpperLeg_L")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(top && legs);
    outfits.insert(
        {top->color.x, top->color.y, top->color.z, legs->color.x, legs->color.y, legs->color.z});
  }
  EXPECT_EQ(outfits.size(), figures.size()) << "two figures wear the same colours";
}

TEST_F(Models, EveryWornItemAttachesToItsBoneOnEveryBody) {
  std::set<std::string> boardIds;
  std::set<int> boardNotes;
  for (const Worn& item : WornItems()) {
    SCOPED_TRACE(item.prefab);
    GameObject* tmpl = Load(item.prefab);
    ASSERT_NE(tmpl, nullptr);
    tmpl->SetActive(false);
    auto* add = tmpl->GetComponent<ItemAddHero>();
    ASSERT_NE(add, nullptr);
    if (auto* skis = tmpl->GetComponent<SkisController>()) {
      boardIds.insert(skis->idSkis);
      boardNotes.insert(skis->noteSkis);
      ASSERT_NE(tmpl->GetComponent<PlaySparksSkis>(), nullptr);
      EXPECT_NE(tmpl->GetComponent<PlaySparksSkis>()->parLeft, nullptr);
      EXPECT_NE(tmpl->GetComponent<PlaySparksSkis>()->parRight, nullptr);
    }
    for (const Body& body : kBodies) {
      SCOPED_TRACE(body.codeBody);
      GameObject* hero = world.CreateObject("Hero");
      hero->transform().setPosition(Vec3(5, 0, 0));
      GameObject* model = Load(body.prefab, hero);
      ASSERT_NE(model, nullptr);
      GameObject* worn =
          Modules::SetModelUseItem(&hero->transform(), body.codeBody, tmpl, item.name, true);
      ASSERT_NE(worn, nullptr);
      ASSERT_NE(worn->parent(), nullptr);
      EXPECT_EQ(worn->parent()->name(), item.bone);
      EXPECT_TRUE(worn->activeSelf() || !tmpl->activeSelf());
      // It sits at its bone (within a hand's length), not somewhere else in the world.
      float d = glm::length(worn->transform().position() - worn->parent()->transform().position());
      EXPECT_LT(d, 0.2f);
      EXPECT_EQ(Modules::GetChildGameObject(hero, item.name), worn);
      world.DestroyImmediate(hero);
    }
  }
  EXPECT_EQ(boardIds, (std::set<std::string>{"001", "002", "003", "004", "005", "006", "007", "008",
                                             "009", "010"}));
  EXPECT_EQ(boardNotes.size(), 10u);
  EXPECT_EQ(*boardNotes.rbegin(), 9);
}

// The hero's clip player as its prefab authors it, on a figure of one character.
GameObject* HeroClipsOn(SceneLoader& loader, World& world, const std::string& figure) {
  Json hero = ReadJsonFile(kContent / "prefabs" / "hero.json");
  Json anim;
  for (const Json& c : hero["components"])
    if (c["type"] == "Animation") anim = c;
  Json entry = {{"name", "Hero"},
                {"components", Json::array({anim})},
                {"children", Json::array({{{"name", "Model"}, {"prefab", figure}}})}};
  return loader.Instantiate(world, entry, nullptr);
}

TEST_F(Models, EveryClipTrackNamesABoneOfEveryFigure) {
  std::vector<std::pair<std::string, GameObject*>> players;
  for (const Body& b : kBodies) players.push_back({b.prefab, HeroClipsOn(loader, world, b.prefab)});
  // The chaser as the scene has it: its clip player with the figure as its child "Model".
  Json scene = ReadJsonFile(kContent / "scenes" / "flat.json"), chaser;
  for (const Json& o : scene["objects"])
    if (o["name"] == "Enemy") chaser = o;
  ASSERT_TRUE(chaser.is_object());
  players.push_back({"model_police", loader.Instantiate(world, chaser, nullptr)});
  ASSERT_TRUE(loader.errors().empty()) << loader.ErrorText();
  for (auto& [figure, g] : players) {
    SCOPED_TRACE(figure);
    ASSERT_NE(g, nullptr);
    auto* a = g->GetComponent<Animation>();
    ASSERT_NE(a, nullptr);
    ASSERT_FALSE(a->states().empty());
    for (const ClipState& s : a->states()) {
      SCOPED_TRACE(s.name);
      const std::vector<ClipTrack>* tracks = a->Tracks(s.name);
      ASSERT_NE(tracks, nullptr);
      ASSERT_FALSE(tracks->empty()) << "a clip without motion";
      bool moves = false;
      for (const ClipTrack& t : *tracks) {
        size_t slash = t.path.find('/');
        GameObject* bone = g->FindChild(t.path.substr(0, slash));
        if (bone && slash != std::string::npos) bone = bone->FindPath(t.path.substr(slash + 1));
        EXPECT_NE(bone, nullptr) << t.path;
        EXPECT_NE(bone, g) << "a clip must not move the object the game moves";
        for (const TrackKey& k : t.keys) {
          EXPECT_GE(k.time, 0.0f) << t.path;
          EXPECT_LE(k.time, s.length + 1e-4f) << t.path;
        }
        if (t.keys.size() > 1) moves = true;
        // A looping clip's tracks run over the whole clip and join up at the seam.
        if (s.wrapMode == WrapMode::Loop && t.keys.size() > 1) {
          EXPECT_NEAR(t.keys.front().time, 0.0f, 1e-4f) << t.path;
          EXPECT_NEAR(t.keys.back().time, s.length, 1e-4f) << t.path;
          EXPECT_LT(glm::length(t.keys.back().value - t.keys.front().value), 1e-3f) << t.path;
        }
      }
      EXPECT_TRUE(moves);
    }
  }
}

// The pose a clip gives at a clip time, as bone rotations and Root / Board positions.
struct PoseSample {
  std::map<std::string, Quat> rot;
  std::map<std::string, Vec3> pos;
};
PoseSample PoseAt(const Animation& a, const ClipState& s, float time) {
  PoseSample p;
  for (const ClipTrack& t : *a.Tracks(s.name)) {
    Vec3 v = SampleTrack(t, time, s.wrapMode == WrapMode::Loop, s.length);
    if (t.property == TrackProperty::LocalEulerAngles)
      p.rot[t.path] = QuatFromEuler(v);
    else
      p.pos[t.path] = v;
  }
  return p;
}

TEST_F(Models, ClipLengthsFitTheHeroTuningAndOneShotClipsEndInTheirRunPose) {
  GameObject* g = HeroClipsOn(loader, world, "model_hero_max");
  ASSERT_NE(g, nullptr);
  auto* a = g->GetComponent<Animation>();
  Json hero = ReadJsonFile(kContent / "prefabs" / "hero.json");
  Json hc;
  for (const Json& c : hero["components"])
    if (c["type"] == "HeroController") hc = c;
  const float numSpeedAni = hc["numSpeedAni"];
  // A lane change takes moveLeftRight / (speedMoveLeftRight * numSpeedAct) seconds; the lateral
  // clip plays at numSpeedAni * 0.75 and should last as long.
  const float laneTime = hc["moveLeftRight"].get<float>() /
                         (hc["speedMoveLeftRight"].get<float>() * hc["numSpeedAct"].get<float>());
  for (const char* f : {"aniLeftNormal", "aniRightNormal", "aniLeftMagnet", "aniRightMagnet",
                        "aniLeftSkis", "aniRightSkis", "aniLeftRocket", "aniRightRocket"}) {
    ASSERT_NE(a->State(hc[f].get<std::string>()), nullptr) << f;
    EXPECT_NEAR(a->State(hc[f].get<std::string>())->length / (numSpeedAni * 0.75f), laneTime, 0.02f)
        << f;
  }
  // A normal jump clip plays at numSpeedAni * 1.75 over the 0.62 to 0.7 s in the air.
  for (const char* f : {"aniJumpNormal", "aniJumpMagnet", "aniJumpSkis", "aniJumpSkisMagnet"})
    for (const Json& clip : hc[f]) {
      float t = a->State(clip.get<std::string>())->length / (numSpeedAni * 1.75f);
      EXPECT_GE(t, 0.6f) << clip;
      EXPECT_LE(t, 0.75f) << clip;
    }
  // A roll lasts as long as its clip: about 0.6 s at numSpeedAni.
  for (const Json& clip : hc["aniDownNormal"])
    EXPECT_NEAR(a->State(clip.get<std::string>())->length / numSpeedAni, 0.6f, 0.05f);

  // A lateral move, roll or jump hands over to the run clip of its family: it ends in the
  // pose that run clip starts with, so the return shows no jump.
  for (const ClipState& s : a->states()) {
    std::string n = s.name;
    std::string head = n.substr(0, n.find('_'));
    if (head != "left" && head != "right" && head != "roll" && head != "jump") continue;
    if (n.starts_with("jump_power")) continue;  // loops until the landing
    std::string run = "run" + n.substr(head.size());
    for (const char* drop : {"_spin", "_power"})
      if (size_t p = run.find(drop); p != std::string::npos) run.erase(p, std::string(drop).size());
    SCOPED_TRACE(n + " -> " + run);
    const ClipState* r = a->State(run);
    ASSERT_NE(r, nullptr);
    PoseSample end = PoseAt(*a, s, s.length), start = PoseAt(*a, *r, 0.0f);
    for (auto& [bone, q] : start.rot)
      EXPECT_GT(std::abs(glm::dot(q, end.rot[bone])), 0.999f) << bone;
    for (auto& [bone, v] : start.pos) EXPECT_LT(glm::length(v - end.pos[bone]), 0.01f) << bone;
  }
}

TEST_F(Models, TheRunningHeroPlaysItsClipsOnTheDefaultCharacter) {
  ASSERT_TRUE(loader.LoadScene(world, "flat")) << loader.ErrorText();
  PhysicsWorld::Of(world).setGravity(Vec3(0, -40, 0));
  Modules::gameGuide = "NO";
  GameObject* hero = world.Find("Hero");
  ASSERT_NE(hero, nullptr);
  auto* a = hero->GetComponent<Animation>();
  GameObject* thigh = hero->FindChild("UpperLeg_L");
  GameObject* root = hero->FindChild("Root");
  ASSERT_TRUE(a && thigh && root);
  ASSERT_NE(hero->FindPath("Model/Root/Hips"), nullptr);
  for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);
  ASSERT_EQ(a->current(), "run");
  // The legs swing: over a run cycle the thigh's angle goes both ways.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 30; ++i) {
    world.Step(1.0f / 60.0f);
    Vec3 e = thigh->transform().localEulerAngles();
    float x = e.x > 180.0f ? e.x - 360.0f : e.x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_LT(lo, -20.0f);
  EXPECT_GT(hi, 20.0f);
  // A jump tucks the knees up; the hero object itself is left to the physics.
  auto* hc = hero->GetComponent<HeroController>();
  hc->MoveUp(true);
  for (int i = 0; i < 15; ++i) world.Step(1.0f / 60.0f);
  EXPECT_TRUE(a->current() == "jump" || a->current() == "jump_spin") << a->current();
  Vec3 e = thigh->transform().localEulerAngles();
  float x = e.x > 180.0f ? e.x - 360.0f : e.x;
  EXPECT_LT(x, -45.0f);
  EXPECT_GT(hero->transform().position().y, 1.0f);
  EXPECT_EQ(hero->transform().localRotation(), Quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace tz
