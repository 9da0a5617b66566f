// The world-look components in a headless world: the curved world's drift within its bounds
// and its switch, the height fog's table, the sky's turn by effects level, the fence light's
// cycle with and without yellow, the speed lines' angle by screen shape, the blob shadow's
// rules (no ground, more than 50 units of air, the bonus effect before any copy exists, the
// reduced look, a copy destroyed by someone else), the far-city backdrop's theme, and the
// small helpers.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/GameTypes.h"
#include "game/core/Modules.h"
#include "game/track/AddChangeMesh.h"
#include "game/track/ChangeHeightFog.h"
#include "game/track/ChangeLightFence.h"
#include "game/track/CurvedController.h"
#include "game/track/DestroyParticle.h"
#include "game/track/DisableMe.h"
#include "game/track/FakeCity.h"
#include "game/track/RotateParticleSpeed.h"
#include "game/track/RotateQuads.h"
#include "game/track/RotateSkyBox.h"
#include "game/track/ShadowFixed.h"
#include "game/track/TerrainController.h"

namespace tz {
namespace {

// Drives the world-look components with no window or renderer, by stepping a private world 60
// times a simulated second and reading back what they wrote. Each test first builds a Stage, which
// points the global Modules state at its world, then adds objects, sets their fields and calls Run
// or Step. Results are read from RenderSettings, from a mesh's colour or from the object's own
// transform and active flag. Because Modules is shared by all tests, its values have to be set
// after the Stage is built: its constructor resets them.
constexpr float kDt = 1.0f / 60.0f;

struct Stage {
  std::unique_ptr<World> world;
  // The reset comes before the new world is published, so nothing set by an earlier test reaches
  // this one. Callers override Modules values afterwards, as the statusGame and reducedEffect
  // cases do.
  explicit Stage(uint64_t seed = 1) {
    game::RegisterGameTypes();
    Modules::ResetStatics();
    world = std::make_unique<World>(seed);
    Modules::world = world.get();
    Modules::statusGame = StatusGame::play;
  }
  // A destructor's body runs before the members are destroyed, so Modules::world is already null
  // while the world and its objects are torn down.
  ~Stage() {
    Modules::world = nullptr;
    Modules::ResetStatics();
  }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest whole step, because the float division can land just under
    // one: 3.0 s gives 180 steps, not 179.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) world->Step(kDt);
  }
};

// Steps one simulated minute (3600 steps) and checks all four parameters after every step, so even
// a single step outside a bound fails. The starting values lie midway between the bounds.
TEST(CurvedController, EachParameterWandersWithinItsBoundsAndTurnsAtThem) {
  Stage s;
  GameObject* g = s.world->CreateObject("CurvedWorld");
  auto* curved = g->AddComponent<CurvedWorld>();
  auto* c = g->AddComponent<CurvedController>();
  c->minXBend = 0.2f, c->maxXBend = 0.8f;
  c->minYBend = -0.5f, c->maxYBend = 0.5f;
  c->minXBias = 5.0f, c->maxXBias = 15.0f;
  c->minYBias = 20.0f, c->maxYBias = 40.0f;
  // Both speed ranges span zero, which leaves the drift free to head either way.
  c->speedXBend = c->speedYBend = {-0.02f, 0.02f};
  c->speedXBias = c->speedYBias = {-0.5f, 0.5f};
  curved->xBend = 0.5f, curved->yBend = 0.0f, curved->xBias = 10.0f, curved->yBias = 30.0f;
  Modules::speedGame = 1.0f;
  float lo = 1e9f, hi = -1e9f;
  int turns = 0;
  bool wasRunning = false;
  for (int f = 0; f < 60 * 60; ++f) {
    s.world->Step(kDt);
    // The small slack absorbs float rounding at the bounds. The bias checks allow ten times more,
    // as their values go up to 40, where neighbouring floats lie further apart.
    ASSERT_GE(curved->xBend, c->minXBend - 1e-5f);
    ASSERT_LE(curved->xBend, c->maxXBend + 1e-5f);
    ASSERT_GE(curved->yBend, c->minYBend - 1e-5f);
    ASSERT_LE(curved->yBend, c->maxYBend + 1e-5f);
    ASSERT_GE(curved->xBias, c->minXBias - 1e-4f);
    ASSERT_LE(curved->xBias, c->maxXBias + 1e-4f);
    ASSERT_GE(curved->yBias, c->minYBias - 1e-4f);
    ASSERT_LE(curved->yBias, c->maxYBias + 1e-4f);
    lo = std::min(lo, curved->yBend);
    hi = std::max(hi, curved->yBend);
    // Counts the steps on which mesRunYBend drops from true to false. The old value must be
    // compared before wasRunning is updated, or no drop would be seen.
    if (wasRunning && !c->mesRunYBend) ++turns;
    wasRunning = c->mesRunYBend;
  }
  // The yBend range is 1.0 wide, from -0.5 to 0.5, so this asks for more than half of it.
  EXPECT_GT(hi - lo, 0.5f) << "the sway covers most of its range in a minute";
  EXPECT_GE(turns, 2);
  // The renderer sees the parameters every frame.
  const BendSettings& b = RenderSettings::Of(*s.world).bend;
  EXPECT_FLOAT_EQ(b.yBend, curved->yBend);
  EXPECT_FLOAT_EQ(b.xBias, curved->xBias);

  // Outside play the drift holds still.
  Modules::statusGame = StatusGame::pause;
  // Taken after the status has changed, so the comparison covers only the 60 steps spent in pause.
  float held = curved->xBend;
  s.Run(1.0f);
  EXPECT_FLOAT_EQ(curved->xBend, held);
}

TEST(CurvedController, WithTheSettingOffTheObjectSwitchesOffAndTheWorldIsFlat) {
  Stage s;
  // Has to follow the Stage, whose constructor resets Modules, and come before the controller's
  // first step.
  Modules::curvedWorld = 0;
  GameObject* g = s.world->CreateObject("CurvedWorld");
  auto* curved = g->AddComponent<CurvedWorld>();
  curved->xBend = 0.6f;
  g->AddComponent<CurvedController>();
  s.Run(0.5f);
  EXPECT_FALSE(g->activeSelf());
  const BendSettings& b = RenderSettings::Of(*s.world).bend;
  EXPECT_EQ(b.xBend, 0.0f);
  EXPECT_EQ(b.yBend, 0.0f);
  // The settings dialog switches it back on: the world bends again.
  g->SetActive(true);
  // The setting is still 0 here: switching the object on is enough for the next step to publish
  // the 0.6 that the component kept while it was off.
  s.world->Step(kDt);
  EXPECT_FLOAT_EQ(RenderSettings::Of(*s.world).bend.xBend, 0.6f);
}

TEST(ChangeHeightFog, FogAndBackdropThinWithTheHerosHeight) {
  Stage s;
  GameObject* hero = s.world->CreateObject("Hero");
  Modules::mainCharacter = hero;
  GameObject* city = s.world->CreateObject("FakeCity");
  auto* mesh = city->AddComponent<MeshRenderer>();
  mesh->color = {0.5f, 0.6f, 1.0f, 1.0f};
  GameObject* cam = s.world->CreateObject("MainCamera");
  auto* fog = cam->AddComponent<ChangeHeightFog>();
  fog->matBGFakeCity = city;
  Modules::statusGame = StatusGame::flyScene;
  // The expected rows share one factor, 1 - height / 50, held at 0 from 50 up. At height 25 it is
  // 0.5, giving a start of 70 * 0.5 = 35, an end of 130 * 0.5 = 65 and an alpha of 0.5. At 38.5 it
  // is 0.23, so the end would be 29.9 and the floor of 30 takes over.
  struct Case {
    float height, start, end, alpha;
  };
  // 70 at height 0, 35 at 25, 0 from 50 up; the end reaches its floor of 30 near 38.5.
  for (Case c : {Case{0, 70, 130, 1}, Case{25, 35, 65, 0.5f}, Case{38.5f, 16.1f, 30.0f, 0.23f},
                 Case{50, 0, 30, 0}, Case{80, 0, 30, 0}}) {
    hero->transform().setPosition({0, c.height, 0});
    s.world->Step(kDt);
    const FogSettings& f = RenderSettings::Of(*s.world).fog;
    EXPECT_NEAR(f.start, c.start, 0.05f) << c.height;
    EXPECT_NEAR(f.end, c.end, 0.05f) << c.height;
    EXPECT_NEAR(mesh->color.w, c.alpha, 0.01f) << c.height;
    EXPECT_FLOAT_EQ(mesh->color.x, 0.5f) << "the backdrop keeps its own colour";
  }
  // Only during a balloon flight; the landing resets it.
  Modules::statusGame = StatusGame::play;
  // Height 10 would give a start of 56 during a flight. The 0 left by the last row shows that the
  // step in play changed nothing.
  hero->transform().setPosition({0, 10, 0});
  s.world->Step(kDt);
  EXPECT_NEAR(RenderSettings::Of(*s.world).fog.start, 0.0f, 0.05f);
  // The values are checked with no step in between, so ResetValue has to write the fog and the
  // backdrop's alpha itself.
  fog->ResetValue();
  EXPECT_FLOAT_EQ(RenderSettings::Of(*s.world).fog.start, 70.0f);
  EXPECT_FLOAT_EQ(RenderSettings::Of(*s.world).fog.end, 130.0f);
  EXPECT_FLOAT_EQ(mesh->color.w, 1.0f);
}

TEST(RotateSkyBox, TheSkyTurnsAtEffectsLevelsZeroAndOneOnly) {
  for (int level : {0, 1, 2}) {
    // Built inside the loop, so each level starts from an unturned sky and the previous Stage has
    // cleared Modules before the next one sets it.
    Stage s;
    Modules::reducedEffect = level;
    GameObject* g = s.world->CreateObject("Look");
    g->AddComponent<RotateSkyBox>()->speed = 2.0f;
    s.Run(3.0f);
    // Three seconds at speed 2 make 6 degrees. At level 2 the rotation must be exactly 0, not
    // merely small.
    float r = RenderSettings::Of(*s.world).sky.rotation;
    if (level < 2)
      EXPECT_NEAR(r, 6.0f, 0.1f) << level;
    else
      EXPECT_EQ(r, 0.0f);
  }
}

TEST(ChangeLightFence, CyclesRedGreenYellowAndRedGreenWithoutYellow) {
  for (bool yellow : {true, false}) {
    Stage s;
    GameObject* g = s.world->CreateObject("Lamp");
    auto* mesh = g->AddComponent<MeshRenderer>();
    auto* fence = g->AddComponent<ChangeLightFence>();
    fence->timeChange = {5.0f, 10.0f};
    fence->lightYellow.w = yellow ? 1.0f : 0.0f;  // alpha 0: no yellow light
    std::vector<std::string> seen;
    std::vector<float> changes;
    // The colours are compared exactly, so the lamp must take the fence's colour unaltered. Any
    // other colour becomes "?", which then fails the cycle check.
    auto name = [&](const Vec4& c) {
      if (c == fence->lightRed) return "red";
      if (c == fence->lightGreen) return "green";
      if (c == fence->lightYellow) return "yellow";
      return "?";
    };
    float t = 0.0f;
    for (int f = 0; f < 60 * 60; ++f, t += kDt) {
      s.world->Step(kDt);
      std::string now = name(mesh->color);
      // Stores a light only when it differs from the last one, which keeps seen[i] and changes[i]
      // paired: the light and the time it came on.
      if (seen.empty() || seen.back() != now) {
        seen.push_back(now);
        changes.push_back(t);
      }
    }
    // With at most 10 s per light, a minute shows at least six, enough for two full rounds of the
    // three-colour cycle.
    ASSERT_GE(seen.size(), 6u);
    std::vector<std::string> cycle = yellow ? std::vector<std::string>{"red", "green", "yellow"}
                                            : std::vector<std::string>{"red", "green"};
    // The modulo wraps the expected order: entry 3 must be red again with yellow (3 % 3 = 0), but
    // green without it (3 % 2 = 1).
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cycle[i % cycle.size()]) << i;
    // Starts at 2, so the time spent on the very first light is not checked. The 0.05 s of slack
    // is about three steps.
    for (size_t i = 2; i < changes.size(); ++i) {
      EXPECT_GE(changes[i] - changes[i - 1], 5.0f - 0.05f);
      EXPECT_LE(changes[i] - changes[i - 1], 10.0f + 0.05f);
    }
  }
}

TEST(RotateParticleSpeed, TheAngleFollowsTheScreensShape) {
  struct Case {
    int w, h;
    float angle;
  };
  // Only the screen taller than it is wide gets -135. The square and every wider shape share -110,
  // so extra width makes no further difference.
  for (Case c : {Case{480, 800, -135}, Case{800, 480, -110}, Case{1920, 1080, -110},
                 Case{3000, 1000, -110}, Case{800, 800, -110}})
    EXPECT_NEAR(RotateParticleSpeed::AngleFor(15.0f, c.w, c.h), c.angle, 1e-3f)
        << c.w << "x" << c.h;
  // The first argument matters too: on a square screen, 6 in place of 15 moves the angle from -110
  // to -116.
  EXPECT_NEAR(RotateParticleSpeed::AngleFor(6.0f, 1000, 1000), -116.0f, 1e-3f);
  Stage s;
  Input::Of(*s.world).screenSize = {480, 800};
  GameObject* g = s.world->CreateObject("SpeedLines");
  g->AddComponent<RotateParticleSpeed>();
  s.world->Step(kDt);
  Vec3 e = g->transform().eulerAngles();
  // The angle is read back in the range 0 to 360, so -135 appears as 225.
  EXPECT_NEAR(e.y, 360.0f - 135.0f, 0.01f);
}

// A hero over a ground box, with its shadow template.
struct ShadowStage : Stage {
  // These are plain pointers to objects owned by the base's world. The base is constructed first,
  // so the world exists when the constructor below fills it.
  GameObject* hero = nullptr;
  GameObject* ground = nullptr;
  ShadowFixed* shadow = nullptr;
  ShadowStage() {
    ground = world->CreateObject("Ground");
    ground->setLayer(world->LayerFromName("QLV-Terrain"));
    // The box is 1 unit thick, so a centre at -0.5 puts its top at y = 0 and the hero's height
    // equals the air below it.
    ground->transform().setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {30, 1, 200};
    hero = world->CreateObject("Hero");
    GameObject* tmpl = world->CreateObject("ShadowTemplate", hero);
    tmpl->AddComponent<MeshRenderer>()->mesh = "quad";
    // The template stays off; the tests look at the copy in shadowShow instead.
    tmpl->SetActive(false);
    shadow = hero->AddComponent<ShadowFixed>();
    shadow->fakeShadow = tmpl;
    // Must name the same layer as the ground above, since this list decides which colliders may
    // take the shadow.
    shadow->colliderAllow = {"QLV-Terrain"};
  }
  // The x of 2 is off centre on purpose for the checks: a copy left at the origin would fail the
  // position test.
  void At(float y) {
    hero->transform().setPosition({2, y, 0});
    world->Step(kDt);
  }
};

TEST(ShadowFixed, OneCopyFollowsTheGroundAndGoesOverDeepAirAndInTheBonusEffect) {
  ShadowStage s;
  // The bonus effect before any copy exists: nothing to switch off, nothing breaks.
  Modules::statusGame = StatusGame::bonusEffect;
  s.At(1.0f);
  EXPECT_EQ(s.shadow->shadowShow, nullptr);
  Modules::statusGame = StatusGame::play;
  s.At(1.0f);
  GameObject* copy = s.shadow->shadowShow;
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->activeSelf());
  // The ground's top is at 0, so the copy is expected a tenth of a unit above it, whatever the
  // hero's height.
  EXPECT_NEAR(copy->transform().position().y, 0.1f, 1e-4f);
  EXPECT_NEAR(copy->transform().position().x, 2.0f, 1e-4f);
  // Counted with the first copy already present, so any second copy made later would raise the
  // total.
  size_t objects = s.world->liveObjectCount();
  s.At(30.0f);  // high in the air, still within reach of the probe
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(s.shadow->shadowShow, copy) << "at most one copy";
  s.At(55.0f);  // more than 50 units of air
  EXPECT_FALSE(copy->activeSelf());
  s.At(1.0f);  // back over the ground: on again this frame, placed the next
  EXPECT_TRUE(copy->activeSelf());
  Modules::statusGame = StatusGame::bonusEffect;
  s.At(1.0f);
  EXPECT_FALSE(copy->activeSelf());
  Modules::statusGame = StatusGame::play;
  Modules::reducedEffect = 2;
  s.At(1.0f);
  EXPECT_FALSE(copy->activeSelf()) << "the reduced look has no shadows";
  Modules::reducedEffect = 0;
  // A step under the normal look comes first, so that SetActiveShadow(false) is tried outside the
  // reduced look, which hides the copy by itself.
  s.At(1.0f);
  s.shadow->SetActiveShadow(false);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(s.world->liveObjectCount(), objects) << "nothing more was made";
  // A page that replaces its character destroys the copy with it.
  s.shadow->RemoveShadow();
  EXPECT_EQ(s.shadow->shadowShow, nullptr);
  s.At(1.0f);
  ASSERT_NE(s.shadow->shadowShow, nullptr);
  // One object fewer for the removed copy and one more for its replacement bring the count back to
  // the baseline.
  EXPECT_EQ(s.world->liveObjectCount(), objects) << "the old copy went, a new one came";
  // Someone else destroys the copy: it is forgotten and made again, never touched dead.
  s.world->Destroy(s.shadow->shadowShow);
  // Two steps pass before the check, so the replacement is not required on the very first one.
  s.world->Step(kDt);
  s.At(1.0f);
  ASSERT_NE(s.shadow->shadowShow, nullptr);
  EXPECT_TRUE(s.shadow->shadowShow->activeSelf());
}

TEST(ShadowFixed, ShowsOnlyWhileTheRunsPageOrTheHighScorePageShows) {
  ShadowStage s;
  GameObject* main = s.world->CreateObject("ContainMainGame");
  GameObject* high = s.world->CreateObject("ContainHighScore");
  Modules::containMainGame = main;
  Modules::containHighScore = high;
  main->SetActive(false);
  high->SetActive(false);
  s.At(1.0f);
  EXPECT_EQ(s.shadow->shadowShow, nullptr) << "neither page shows";
  high->SetActive(true);
  s.At(1.0f);
  ASSERT_NE(s.shadow->shadowShow, nullptr);
  // The template is the hero's child, yet the copy is placed under the page that shows.
  EXPECT_EQ(s.shadow->shadowShow->parent(), high) << "under the high-score page while it shows";
}

TEST(FakeCity, ShowsTheRunningScenesThemeAndAppliesItsLook) {
  Stage s;
  GameObject* cam = s.world->CreateObject("MainCamera");
  auto* terrain = cam->AddComponent<TerrainController>();
  GameObject* city = s.world->CreateObject("FakeCity");
  auto* fake = city->AddComponent<FakeCity>();
  // The scene index picks an entry, and the entry names the child to show: 0 is "yard", 1 is
  // "downtown", and an empty entry changes nothing.
  fake->looks = {"yard", "downtown", "", ""};
  GameObject* yard = s.world->CreateObject("yard", city);
  GameObject* downtown = s.world->CreateObject("downtown", city);
  auto* look = downtown->AddComponent<WorldLook>();
  look->fogColor = {0.1f, 0.2f, 0.3f, 1.0f};
  downtown->SetActive(false);
  // Checked before the first step, so publishing must not wait for an update.
  EXPECT_EQ(Modules::panelFakeCity, city) << "published while no page has";
  terrain->indexScenesNow = 0;
  s.world->Step(kDt);
  EXPECT_TRUE(yard->activeSelf());
  EXPECT_FALSE(downtown->activeSelf());
  terrain->indexScenesNow = 1;
  // White is set first, so the blue of 0.3 found after the step can only have come from downtown's
  // look.
  RenderSettings::Of(*s.world).fog.color = {1, 1, 1, 1};
  s.world->Step(kDt);
  EXPECT_FALSE(yard->activeSelf());
  EXPECT_TRUE(downtown->activeSelf());
  EXPECT_FLOAT_EQ(RenderSettings::Of(*s.world).fog.color.z, 0.3f);
  terrain->indexScenesNow = 3;  // the bonus road has no look: the last one stays
  s.world->Step(kDt);
  EXPECT_TRUE(downtown->activeSelf());
}

TEST(LookHelpers, RotateQuadsDisableMeAddChangeMeshAndDestroyParticle) {
  Stage s;
  GameObject* q = s.world->CreateObject("Quad");
  q->AddComponent<RotateQuads>()->speedRotate = 90.0f;
  GameObject* d = s.world->CreateObject("Panel");
  auto* dis = d->AddComponent<DisableMe>();
  GameObject* tmpl = s.world->CreateObject("Template");
  tmpl->SetActive(false);
  GameObject* holder = s.world->CreateObject("Holder");
  holder->AddComponent<AddChangeMesh>()->objectCheck = tmpl;
  GameObject* effect = s.world->CreateObject("Effect");
  effect->AddComponent<ParticleSystem>()->duration = 0.5f;
  effect->AddComponent<DestroyParticle>()->timeMore = 0.25f;
  // The token is taken while the component is alive. After the run the effect's pointer may
  // dangle, so only the token can be asked whether it is gone.
  auto life = effect->GetComponent<DestroyParticle>()->lifeToken();
  // One run serves all the helpers. One second is longer than the effect's 0.5 + 0.25 = 0.75 s, so
  // it must have been destroyed by the end.
  s.Run(1.0f);
  // 90 degrees a second in fixed steps: a quarter turn about z.
  Vec3 e = q->transform().localEulerAngles();
  EXPECT_NEAR(e.z, 90.0f, 0.5f);
  dis->DisableObjects();
  EXPECT_FALSE(d->activeSelf());
  ASSERT_EQ(holder->children().size(), 1u);
  // The template was switched off, so the copy made under the holder has to be switched on
  // separately.
  EXPECT_TRUE(holder->children()[0]->activeSelf());
  EXPECT_TRUE(life.expired()) << "gone after its effect and 0.25 s more";
}

}  // namespace
}  // namespace tz
