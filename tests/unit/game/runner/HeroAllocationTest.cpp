// The hero's per-frame work and its contact handling allocate nothing: the tests' counting
// allocator watches the calls a frame makes while standing, landing, being pushed back past
// collected obstacles and holding at a flight's apex.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/SceneLoader.h"
#include "engine/physics/Physics.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/track/BarrierInformation.h"
#include "support/AllocationCounter.h"
#include "support/FlatScene.h"

namespace tz {
namespace {

class HeroAllocations : public test::FlatHeroScene {
 protected:
  void SetUp() override {
    test::FlatHeroScene::SetUp();
    ground = world.Find("Ground");
  }
  Collision Underfoot() {
    Collision c;
    c.gameObject = ground;
    c.collider = ground->GetComponent<BoxCollider>();
    c.contacts.push_back({Vec3(0.2f, 0.0f, 0.1f), Vec3(0, 1, 0), nullptr, c.collider});
    return c;
  }
  long Count(const std::function<void()>& f) { return test::CountAllocations(f); }
  GameObject* ground = nullptr;
};

TEST_F(HeroAllocations, ContactsAndFrameStepsAllocateNothing) {
  ASSERT_GT(Count([] { std::string s(100, 'x'); }), 0) << "the counter counts";
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  Collision c = Underfoot();
  EXPECT_EQ(Count([&] {
              for (int i = 0; i < 50; ++i) hero->OnCollisionEnter(c);
            }),
            0)
      << "standing on the ground";
  // Landing restarts the run clip; the clip player's own bookkeeping is not the contact
  // handling's, so the landing is measured without clips.
  Animation* clips = hero->aniHero;
  hero->aniHero = nullptr;
  EXPECT_EQ(Count([&] {
              for (int i = 0; i < 50; ++i) {
                hero->checkFalling = true;
                hero->OnCollisionEnter(c);
              }
            }),
            0)
      << "landing";
  hero->aniHero = clips;
  EXPECT_EQ(hero->typeCollider, TypeCollider::bottom);
  EXPECT_FALSE(hero->checkFalling);
  // A push-back with obstacles collected around the hero.
  for (float x : {-5.0f, 5.0f, 0.0f}) {
    GameObject* g = world.CreateObject("Obstacle");
    g->setLayer(world.LayerFromName("QLV-Barrier"));
    g->transform().setPosition({x, 1.5f, 8});
    g->transform().setLocalScale({2, 3, 2});
    g->AddComponent<BoxCollider>();
    g->AddComponent<BarrierInformation>();
  }
  world.Step(0.02f);
  hero->transform().setPosition({2, 0.02f, 0});
  hero->GetCollWhenBack();
  ASSERT_EQ(hero->listCollCheck.size(), 3u);
  hero->BackHero(0.01f);  // slow, so it lasts the whole measurement
  EXPECT_EQ(Count([&] {
              for (int i = 0; i < 50; ++i) hero->Update();
            }),
            0)
      << "pushed back";
  EXPECT_TRUE(hero->mesStartBack);
  // Holding at a jetpack's apex.
  hero->RunFunctionItem(TypeItems::jetpack, 0, false);
  for (int i = 0; i < 150; ++i) world.Step(0.02f);
  ASSERT_NEAR(hero->transform().position().y, 20.0f, 1e-3);
  EXPECT_EQ(Count([&] {
              for (int i = 0; i < 50; ++i) hero->Update();
            }),
            0)
      << "at the apex";
}

}  // namespace
}  // namespace tz
