// The registry's scene helpers: child lookup, item models on bones, layers, and sounds, in a
// real world with its clock and audio sources.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "game/core/Modules.h"

namespace tz {
namespace {

// Exercises the registry helpers that act on live scene objects: finding children, hanging item
// models on bones, setting layers, playing sounds and dropping references when a scene goes. The
// base fixture owns a World and publishes it through Modules::world; one derived fixture adds a
// hero with a bone chain and a shoe template, the other adds clips and a pool of three sources.
// The static registry is the state shared between the helpers and the checks, so it is reset
// around each test. Tests step the World themselves wherever a result depends on time passing.
void ExpectVec(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class ModulesScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Modules::ResetStatics();
    Modules::world = &w;
  }
  void TearDown() override { Modules::ResetStatics(); }
  // A fixture member lives until after TearDown, so the registry is reset while the objects it
  // points to still exist.
  World w;
};

// The tree is A with children B, X and C in that order; B holds D, which holds the deep X; C holds
// Y and then E with its own Y. A walk from A visits B, D and the deep X before it reaches the
// shallow one, although that is closer to A.
TEST_F(ModulesScene, GetChildGameObjectIsDepthFirstAndExact) {
  GameObject* a = w.CreateObject("A");
  GameObject* b = w.CreateObject("B", a);
  GameObject* deep = w.CreateObject("X", w.CreateObject("D", b));
  GameObject* shallow = w.CreateObject("X", a);
  GameObject* c = w.CreateObject("C", a);
  GameObject* y1 = w.CreateObject("Y", c);
  w.CreateObject("Y", w.CreateObject("E", c));

  EXPECT_EQ(Modules::GetChildGameObject(a, "X"), deep);  // inside B before the later sibling
  EXPECT_NE(Modules::GetChildGameObject(a, "X"), shallow);
  EXPECT_EQ(Modules::GetChildGameObject(c, "Y"), y1);       // a direct child before a deeper one
  EXPECT_EQ(Modules::GetChildGameObject(a, "x"), nullptr);  // case-sensitive
  EXPECT_EQ(Modules::GetChildGameObject(a, "A"), nullptr);  // descendants only
  EXPECT_EQ(Modules::GetChildGameObject(a, "Nope"), nullptr);
  EXPECT_EQ(Modules::GetChildGameObject(nullptr, "X"), nullptr);

  // An object already destroyed this frame is no longer found.
  w.Destroy(deep);
  // No Step runs after Destroy, so the search itself has to pass over the destroyed object instead
  // of counting on the next frame to clear it away.
  EXPECT_EQ(Modules::GetChildGameObject(a, "X"), shallow);
}

class ModulesItems : public ModulesScene {
 protected:
  void SetUp() override {
    // The base SetUp is overridden, so it must be called explicitly, and first: it resets the
    // registry and sets the world.
    ModulesScene::SetUp();
    RegisterCoreGameTypes();
    hero = w.CreateObject("Hero");
    hero->transform().setPosition(Vec3(0, 0, 5));
    GameObject* body = w.CreateObject("Body", hero);
    bone = w.CreateObject("Foot_L", w.CreateObject("Leg", body));
    // The offset and turn make local and world placement differ. The hero stands at (0, 0, 5), so
    // the bone is at (1, 2, 8), and a model 0.1 up its y axis ends at (1, 2.1, 8); the turn about
    // y leaves that offset alone.
    bone->transform().setLocalPosition(Vec3(1, 2, 3));
    bone->transform().setLocalEulerAngles(Vec3(0, 90, 0));

    shoe = w.CreateObject("ShoeTemplate");
    shoe->transform().setLocalScale(Vec3(1, 1, 1));
    w.CreateObject("Lace", shoe);
    auto* add = shoe->AddComponent<ItemAddHero>();
    // The entry for N01 is neither first nor the only one, so the helper must match on the body
    // code and take the first match. Positions 9 and 7 would show up at once if a wrong entry were
    // used. Foot_R does not exist on this hero, which a later test needs.
    add->setupItem = {
        {"N02", "Foot_R", Vec3(9), Vec3(0), Vec3(3)},
        {"N01", "Foot_L", Vec3(0, 0.1f, 0), Vec3(0, 0, 30), Vec3(2, 1, 0.5f)},
        {"N01", "Leg", Vec3(7), Vec3(0), Vec3(1)},  // a later entry for the same body
    };
  }
  GameObject* hero = nullptr;
  GameObject* bone = nullptr;
  GameObject* shoe = nullptr;
};

TEST_F(ModulesItems, SetModelUseItemPlacesACopyOnTheBone) {
  for (bool autoScale : {true, false}) {
    SCOPED_TRACE(autoScale ? "auto scale" : "template scale");
    GameObject* copy =
        Modules::SetModelUseItem(&hero->transform(), "N01", shoe, "ShoeLeft", autoScale);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shoe);
    EXPECT_EQ(copy->name(), "ShoeLeft");
    EXPECT_EQ(copy->parent(), bone);
    ExpectVec(copy->transform().localPosition(), Vec3(0, 0.1f, 0));
    ExpectVec(copy->transform().localEulerAngles(), Vec3(0, 0, 30));
    // With autoScale the entry's scale of (2, 1, 0.5) is applied; without it the copy keeps the
    // template's own scale of 1.
    ExpectVec(copy->transform().localScale(), autoScale ? Vec3(2, 1, 0.5f) : Vec3(1));
    // The world placement follows the bone.
    ExpectVec(copy->transform().position(), bone->transform().TransformPoint(Vec3(0, 0.1f, 0)));
    // The whole model comes along, and the template stays where it was.
    EXPECT_NE(Modules::GetChildGameObject(copy, "Lace"), nullptr);
    EXPECT_EQ(shoe->parent(), nullptr);
    EXPECT_EQ(Modules::GetChildGameObject(hero, "ShoeLeft"), copy);
    Modules::RemoveModelUseItem(&hero->transform(), "ShoeLeft");
    // Removing the copy and stepping lets the second pass start clean; otherwise the search for
    // ShoeLeft could return the first pass's model.
    w.Step(0.02f);
  }
}

TEST_F(ModulesItems, SetModelUseItemAttachesNothingWithoutPlacementOrBone) {
  // Counting live objects exposes a helper that clones the template first and leaves the copy
  // behind when it then finds no entry or no bone.
  size_t before = w.liveObjectCount();
  // No entry for this body.
  EXPECT_EQ(Modules::SetModelUseItem(&hero->transform(), "N09", shoe, "ShoeLeft", true), nullptr);
  // An entry whose bone this character does not have.
  EXPECT_EQ(Modules::SetModelUseItem(&hero->transform(), "N02", shoe, "ShoeRight", true), nullptr);
  // A model that carries no placements at all, and missing arguments.
  GameObject* bare = w.CreateObject("Bare");
  EXPECT_EQ(Modules::SetModelUseItem(&hero->transform(), "N01", bare, "X", true), nullptr);
  EXPECT_EQ(Modules::SetModelUseItem(&hero->transform(), "N01", nullptr, "X", true), nullptr);
  EXPECT_EQ(Modules::SetModelUseItem(nullptr, "N01", shoe, "X", true), nullptr);
  EXPECT_EQ(w.liveObjectCount(), before + 1);  // only "Bare"
}

TEST_F(ModulesItems, HideAndRemoveFindTheAttachedModelByName) {
  GameObject* copy = Modules::SetModelUseItem(&hero->transform(), "N01", shoe, "Magnet", false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Modules::HideModelUseItem(&hero->transform(), "Magnet"), copy);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(Modules::HideModelUseItem(&hero->transform(), "Rocket"), nullptr);

  Modules::RemoveModelUseItem(&hero->transform(), "Rocket");  // nothing to remove
  // The model is inactive by now, so the search by name must include hidden objects.
  Modules::RemoveModelUseItem(&hero->transform(), "Magnet");
  // Asked before any Step: a removed model has to be out of reach at once, so that a new one can
  // take its name in the same frame.
  EXPECT_EQ(Modules::HideModelUseItem(&hero->transform(), "Magnet"), nullptr);
  w.Step(0.02f);
  EXPECT_TRUE(bone->children().empty());
  EXPECT_NE(w.Find("ShoeTemplate"), nullptr);
}

TEST_F(ModulesScene, SetLayerWithAndWithoutChildren) {
  GameObject* parent = w.CreateObject("Preview");
  GameObject* child = w.CreateObject("Mesh", parent);
  GameObject* grandchild = w.CreateObject("Hat", child);

  Modules::SetLayer(parent, "UI3D", false);
  int ui = w.FindLayer("UI3D");
  // Rules out a negative index, so the next check compares with a real layer.
  ASSERT_GE(ui, 0);
  EXPECT_EQ(parent->layer(), ui);
  EXPECT_EQ(child->layer(), 0);

  Modules::SetLayer(parent, "Hero", true);
  int heroLayer = w.FindLayer("Hero");
  // The grandchild matters here: a version that handled only direct children would pass without
  // it.
  for (GameObject* g : {parent, child, grandchild}) EXPECT_EQ(g->layer(), heroLayer) << g->name();
  Modules::SetLayer(nullptr, "Hero", true);
}

class ModulesSound : public ModulesScene {
 protected:
  void SetUp() override {
    ModulesScene::SetUp();
    AudioSystem& sys = AudioSystem::Of(w);
    // At 0.05 s this clip is over before the next coin 0.2 s later, while the 30 s clip keeps its
    // source busy until a test stops it or takes it over.
    coin = sys.AddClip(w, "Coin", 0.05f);
    longClip = sys.AddClip(w, "Long", 30.0f);
    for (int i = 0; i < 3; ++i)
      pool.push_back(w.CreateObject("Sound" + std::to_string(i))->AddComponent<AudioSource>());
    Modules::audioSource = pool;
    Advance(1.0f);  // the run is under way
  }
  void Advance(float seconds) {
    // The margin absorbs float rounding in t: for 0.2 s the loop must take four steps, and a sum
    // landing just under 0.2 would otherwise add a fifth.
    for (float t = 0; t + 1e-4f < seconds; t += 0.05f) w.Step(0.05f);
  }
  int Plays() { return AudioSystem::Of(w).playCount(); }

  AudioClip* coin = nullptr;
  AudioClip* longClip = nullptr;
  std::vector<AudioSource*> pool;
};

TEST_F(ModulesSound, CoinSeriesIsThrottledAndRisesInPitch) {
  Modules::PlayAudioClipFree(coin, true);
  EXPECT_EQ(Plays(), 1);
  EXPECT_FLOAT_EQ(pool[0]->pitch, 0.75f);

  Advance(0.05f);  // too soon: dropped
  Modules::PlayAudioClipFree(coin, true);
  EXPECT_EQ(Plays(), 1);
  // A dropped coin must leave the pitch alone too; if it counted, the series below would begin at
  // 0.83 instead of 0.79.
  EXPECT_FLOAT_EQ(Modules::pitchCoin, 0.75f);

  // Each coin adds 0.04 to the pitch: 0.75 gives 0.79, then 0.83, and the fifth reaches 0.95,
  // where maxPitchCoin holds it for the last two.
  const float series[] = {0.79f, 0.83f, 0.87f, 0.91f, 0.95f, 0.95f, 0.95f};
  for (float want : series) {
    Advance(0.2f);
    int before = Plays();
    Modules::PlayAudioClipFree(coin, true);
    EXPECT_EQ(Plays(), before + 1);
    EXPECT_NEAR(Modules::pitchCoin, want, 1e-5f);
    EXPECT_LE(Modules::pitchCoin, Modules::maxPitchCoin);
    EXPECT_NEAR(pool[0]->pitch, want, 1e-5f);  // the short clip has ended: source 0 is free
  }

  Advance(0.6f);  // a pause starts a new series
  Modules::PlayAudioClipFree(coin, true);
  EXPECT_FLOAT_EQ(Modules::pitchCoin, 0.75f);
  // The next coin's gap is measured from this time, so it must come from the world's clock.
  EXPECT_FLOAT_EQ(Modules::oldTimePlayCoin, w.clock().time());
}

TEST_F(ModulesSound, OtherSoundsPlayAtNormalPitchWithoutThrottle) {
  Modules::PlayAudioClipFree(coin, true);
  // No time has passed, so the coin still holds source 0 and the two long sounds go to sources 1
  // and 2. They also show that the coin's minimum gap does not apply to other sounds.
  Modules::PlayAudioClipFree(longClip, false);
  Modules::PlayAudioClipFree(longClip, false);
  EXPECT_EQ(Plays(), 3);
  EXPECT_FLOAT_EQ(pool[1]->pitch, 1.0f);
  EXPECT_FLOAT_EQ(pool[2]->pitch, 1.0f);
  EXPECT_EQ(pool[2]->clip, longClip);
}

TEST_F(ModulesSound, BusyPoolTakesOverTheFirstSource) {
  AudioClip* other = AudioSystem::Of(w).AddClip(w, "Other", 30.0f);
  for (int i = 0; i < 3; ++i) Modules::PlayAudioClipFree(longClip, false);
  for (AudioSource* s : pool) ASSERT_TRUE(s->isPlaying());
  Modules::PlayAudioClipFree(other, false);
  EXPECT_EQ(pool[0]->clip, other);
  EXPECT_TRUE(pool[0]->isPlaying());
  EXPECT_EQ(pool[1]->clip, longClip);

  // A free source later in the pool is preferred over taking one over.
  pool[1]->Stop();
  AudioClip* third = AudioSystem::Of(w).AddClip(w, "Third", 30.0f);
  // Source 0 is busy with other and source 1 is free, so the whole pool must be searched before
  // falling back to taking over the first source.
  Modules::PlayAudioClipFree(third, false);
  EXPECT_EQ(pool[1]->clip, third);
  EXPECT_EQ(pool[0]->clip, other);
}

TEST_F(ModulesSound, MutedEmptyOrMissingPlaysNothing) {
  Modules::volumeAction = 0;
  Modules::PlayAudioClipFree(coin, true);
  Modules::PlayAudioClipFree(longClip, false);
  EXPECT_EQ(Plays(), 0);
  // 0.95 is the value left by the reset; starting a series would have set it to 0.75.
  EXPECT_FLOAT_EQ(Modules::pitchCoin, 0.95f);  // a muted coin does not start a series

  // Sound is switched back on so that the missing clip and the empty pool are what stop the next
  // two calls, not the mute.
  Modules::volumeAction = 1;
  Modules::PlayAudioClipFree(nullptr, false);
  Modules::audioSource.clear();
  Modules::PlayAudioClipFree(longClip, false);
  EXPECT_EQ(Plays(), 0);
}

TEST_F(ModulesSound, LoopAddsOneSourceAndFollowsTheMusicSetting) {
  GameObject* camera = w.CreateObject("MainCamera");
  Modules::volumeBackground = 0;
  // With music off the loop still starts, at volume 0, so a source and its clip are already in
  // place.
  Modules::PlayAudioClipLoop(longClip, &camera->transform());
  auto* source = camera->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip, longClip);
  EXPECT_TRUE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, 0.0f);
  EXPECT_TRUE(source->isPlaying());

  Modules::volumeBackground = 1;
  Modules::PlayAudioClipLoop(coin, &camera->transform());
  // A second call must reuse the source on the camera; adding another would leave two loops
  // running together.
  EXPECT_EQ(camera->GetComponent<AudioSource>(), source);
  EXPECT_EQ(camera->components().size(), 1u);
  EXPECT_EQ(source->clip, coin);
  EXPECT_FLOAT_EQ(source->volume, 1.0f);
  // One second is twenty times the length of the coin clip, so only looping can keep it playing.
  Advance(1.0f);
  EXPECT_TRUE(source->isPlaying());  // looping outlives the clip
  Modules::PlayAudioClipLoop(coin, nullptr);
}

TEST_F(ModulesScene, AReplacedSceneLeavesNoReferenceInTheRegistry) {
  // Objects of the scene that goes, and a kept tree whose objects stay referenced.
  GameObject* page = w.CreateObject("Page");
  GameObject* kept = w.CreateObject("Pool");
  GameObject* keptChild = w.CreateObject("Copy", kept);
  auto* text = w.CreateObject("Score", page)->AddComponent<Text>();
  auto* keptText = keptChild->AddComponent<Text>();
  auto* source = page->AddComponent<AudioSource>();
  auto sprite = std::make_unique<Sprite>();
  Modules::panelHighScoreNow = page;
  Modules::poolTerrains = kept;
  Modules::textScorePlay = text;
  Modules::textCoinPlay = keptText;
  // The null entry must be passed over before the predicate is asked, because the predicate calls
  // parent() on whatever it is given.
  Modules::listHeroUse = {page, keptChild, nullptr};
  Modules::audioSource = {source};
  Modules::listMissions = {ListMissionsClass(sprite.get(), page)};
  Modules::iconAvatarNull = sprite.get();
  // The predicate answers true for objects that go. It spares Pool and its direct child, so Page
  // is the object whose references must be cleared.
  Modules::ForgetSceneObjects(
      [&](const GameObject* g) { return g != kept && g->parent() != kept; });
  EXPECT_EQ(Modules::panelHighScoreNow, nullptr);
  EXPECT_EQ(Modules::textScorePlay, nullptr);
  EXPECT_EQ(Modules::poolTerrains, kept);
  // A component is judged by the object that carries it: this text sits on Copy, which stays,
  // while the one on Score is dropped.
  EXPECT_EQ(Modules::textCoinPlay, keptText);
  // List entries are emptied in place, so positions keep their meaning.
  EXPECT_EQ(Modules::listHeroUse, (std::vector<GameObject*>{nullptr, keptChild, nullptr}));
  EXPECT_EQ(Modules::audioSource, std::vector<AudioSource*>{nullptr});
  ASSERT_EQ(Modules::listMissions.size(), 1u);
  EXPECT_EQ(Modules::listMissions[0].model, nullptr);
  EXPECT_EQ(Modules::listMissions[0].icon, sprite.get()) << "assets belong to no scene";
  EXPECT_EQ(Modules::iconAvatarNull, sprite.get());
  EXPECT_EQ(Modules::world, &w);
  // A sound played afterwards finds no source instead of a released one.
  Modules::PlayAudioClipFree(nullptr, false);
}

}  // namespace
}  // namespace tz
