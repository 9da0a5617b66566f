// The flat test ground loaded into a test's own world, for direct checks on the hero: the
// registry reset and pointed at the world, the scene's gravity, the first-run guide off.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

namespace tz::test {

// The hero of the loaded scene; null, with a test failure, when the scene does not load.
inline HeroController* LoadFlatScene(World& world) {
  Modules::ResetStatics();
  Modules::world = &world;
  PhysicsWorld::Of(world).setGravity({0, -40, 0});
  SceneLoader loader(TZ_TEST_CONTENT_DIR);
  if (!loader.LoadScene(world, "flat")) {
    ADD_FAILURE() << loader.ErrorText();
    return nullptr;
  }
  Modules::gameGuide = "NO";
  return world.Find("Hero")->GetComponent<HeroController>();
}

// A fixture on the loaded flat scene, ten 0.02 s frames in: the hero stands on the ground.
class FlatHeroScene : public ::testing::Test {
 protected:
  void SetUp() override {
    hero = LoadFlatScene(world);
    ASSERT_NE(hero, nullptr);
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
  }
  void TearDown() override { Modules::world = nullptr; }
  World world;
  HeroController* hero = nullptr;
};

}  // namespace tz::test
