// Frame cost of the track stream on the city: five laid segments at full content (every
// obstacle and pickup shown), sliding, recycling and resetting, with the physics step. Once
// with each segment's fixed colliders in one kinematic compound body, once with the same
// colliders moved one by one as static boxes.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/core/Modules.h"
#include "game/track/BarrierController.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/ItemInformation.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

namespace {

using namespace tz;

struct CityWorld {
  std::unique_ptr<World> world;
  explicit CityWorld(bool compound) {
    Modules::ResetStatics();
    world = std::make_unique<World>(5);
    Modules::world = world.get();
    PhysicsWorld::Of(*world).setGravity({0, -40, 0});
    SceneLoader loader(TZ_TEST_CONTENT_DIR);
    if (!loader.LoadScene(*world, "city_test")) return;
    Modules::gameGuide = "NO";
    auto* pool = world->Find("Pool")->GetComponent<CreatePoolTerrains>();
    for (int i = 0; i < 2000 && pool->GetPercent() < 1.0f; ++i) world->Step(1.0f / 60.0f);
    for (auto& scene : pool->listUseTerrain)
      for (GameObject* seg : scene.listTerrain) {
        if (!seg) continue;
        for (GameObject* g : seg->GetComponent<TerrainInformation>()->listDisplays) {
          if (auto* b = g->GetComponent<BarrierController>()) b->percentShow = 100;
          if (auto* it = g->GetComponent<ItemInformation>()) it->percentShow = 100;
        }
        if (!compound)
          if (auto* rb = seg->GetComponent<RigidBody>()) rb->setEnabled(false);
      }
    world->Step(1.0f / 60.0f);  // the run starts
  }
  ~CityWorld() {
    Modules::world = nullptr;
    Modules::ResetStatics();
  }
};

void StreamFrame(benchmark::State& state, bool compound) {
  CityWorld city(compound);
  if (Modules::statusGame != StatusGame::play) {
    state.SkipWithError("the city run did not start");
    return;
  }
  for (int i = 0; i < 600; ++i) city.world->Step(1.0f / 60.0f);  // warm: every segment laid once
  for (auto _ : state) city.world->Step(1.0f / 60.0f);
  // Colliders of the laid segments (obstacles, ground, pickup and coin triggers).
  size_t boxes = 0;
  if (GameObject* cam = city.world->Find("MainCamera"))
    if (auto* t = cam->GetComponent<TerrainController>())
      for (GameObject* seg : t->listShowTerrain) {
        std::vector<BoxCollider*> list;
        seg->GetComponentsInChildren(list, false);
        boxes += list.size();
      }
  state.counters["colliders"] = static_cast<double>(boxes);
}

void BM_CityStreamFrameCompound(benchmark::State& s) { StreamFrame(s, true); }
void BM_CityStreamFrameLoneBoxes(benchmark::State& s) { StreamFrame(s, false); }
BENCHMARK(BM_CityStreamFrameCompound)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CityStreamFrameLoneBoxes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
