// What a camera sees, worked out on the CPU: the view's axes, the gathered batches (culling,
// switches, ordering, shadows) and the draw calls a headless run of the track counts.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "support/HeadlessRun.h"

namespace tz {
namespace {

Vec3 Ndc(const ViewParams& v, Vec3 p) {
  Vec4 c = v.viewProjection * Vec4(p, 1.0f);
  return Vec3(c) / c.w;
}

TEST(RenderQueue, CameraSeesPlusXOnTheRightAndPlusYUp) {
  World w;
  GameObject* g = w.CreateObject("Camera");
  auto* cam = g->AddComponent<Camera>();
  struct Case {
    const char* name;
    Vec3 euler;
    Vec3 point;
    int sx, sy;  // expected sign of the picture's x and y
  } cases[] = {
      {"right", {0, 0, 0}, {5, 0, 10}, +1, 0},
      {"left", {0, 0, 0}, {-5, 0, 10}, -1, 0},
      {"up", {0, 0, 0}, {0, 5, 10}, 0, +1},
      {"pitched down, the ground close ahead is below the middle", {20, 0, 0}, {0, -10, 10}, 0, -1},
      {"pitched down, the horizon is above the middle", {20, 0, 0}, {0, 0, 100}, 0, +1},
      {"turned right, straight ahead is now on the left", {0, 30, 0}, {0, 0, 10}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g->transform().setEulerAngles(c.euler);
    ViewParams v = ViewParams::Of(*cam, 0.6f);
    Vec3 n = Ndc(v, c.point);
    if (c.sx) {
      EXPECT_GT(n.x * c.sx, 0.05f);
    }
    if (c.sy) {
      EXPECT_GT(n.y * c.sy, 0.05f);
    }
    EXPECT_GT(n.z, -1.0f);
    EXPECT_LT(n.z, 1.0f);
    EXPECT_EQ(v.viewProjection, cam->ProjectionMatrix(0.6f) * cam->ViewMatrix());
  }
}

TEST(RenderQueue, GathersWhatShowsInBatchesAndOrdersSeeThroughThings) {
  World w;
  ViewParams v = ViewParams::Fallback(0.6f);
  auto add = [&](const char* name, Vec3 pos, const char* mesh, const char* material) {
    GameObject* g = w.CreateObject(name);
    g->transform().setPosition(pos);
    auto* m = g->AddComponent<MeshRenderer>();
    m->mesh = mesh;
    m->material = material;
    return m;
  };
  add("A", {0, 0, 10}, "box", "lit");
  add("B", {2, 0, 20}, "box", "lit");
  add("C", {0, 0, 15}, "box", "unlit");
  add("Behind", {0, 0, -60}, "box", "lit");
  add("PastFar", {0, 0, 900}, "box", "lit");
  add("OffToTheSide", {20, 0, 10}, "box", "lit");  // well outside the portrait picture
  add("Hidden", {0, 0, 10}, "box", "lit")->visible = false;
  add("Off", {0, 0, 10}, "box", "lit")->setEnabled(false);
  add("Inactive", {0, 0, 10}, "box", "lit")->gameObject()->SetActive(false);
  add("Unknown", {0, 0, 10}, "torus", "lit");
  add("Clear", {0, 0, 10}, "box", "lit")->color.w = 0.0f;  // no opacity: nothing would show
  // One picture laid two ways: two batches (the mapping picks the program).
  for (const char* mapping : {"box", "facade", "facade"}) {
    MeshRenderer* m = add("Wall", {-3, 0, 12}, "box", "lit");
    m->texture = "bricks";
    m->uvMapping = mapping;
  }
  add("GlassNear", {0, 1, 5}, "quad", "transparent");
  add("GlassFar", {0, 1, 40}, "quad", "transparent");
  // The far city: drawn with the opaque world while whole, blended while it fades.
  add("CityWhole", {0, 5, 100}, "box", "backdrop");
  add("CityFading", {5, 5, 100}, "box", "backdrop")->color.w = 0.5f;
  add("Shadowed", {0, 3, 10}, "sphere", "lit")->castShadow = true;

  SceneGatherer gatherer;
  FrameScene scene;
  for (int frame = 0; frame < 2; ++frame) {  // the second frame reuses the batches
    gatherer.Gather(w, v, scene);
    int lit = 0, unlit = 0, boxTiled = 0, facades = 0;
    for (auto& b : scene.opaque) {
      if (b.mesh == "box" && b.material == MaterialKind::Lit && b.texture.empty())
        lit = b.instances.size();
      if (b.mesh == "box" && b.material == MaterialKind::Unlit) unlit = b.instances.size();
      if (b.texture == "bricks" && b.uvMapping == 1) boxTiled = b.instances.size();
      if (b.texture == "bricks" && b.uvMapping == 2) facades = b.instances.size();
    }
    EXPECT_EQ(lit, 2);
    EXPECT_EQ(unlit, 1);
    EXPECT_EQ(boxTiled, 1);
    EXPECT_EQ(facades, 2);
    auto backdrops = [](const std::vector<DrawBatch>& list) {
      size_t n = 0;
      for (auto& b : list)
        if (b.material == MaterialKind::Backdrop) n += b.instances.size();
      return n;
    };
    EXPECT_EQ(backdrops(scene.opaque), 1u);
    EXPECT_EQ(backdrops(scene.transparent), 1u);
    ASSERT_GE(scene.transparent.size(), 2u);
    // Shadows lie under everything see-through; the glass draws far to near.
    EXPECT_EQ(scene.transparent[0].texture, "#blob");
    ASSERT_EQ(scene.transparent[0].instances.size(), 1u);
    EXPECT_NEAR(scene.transparent[0].instances[0].model[3].y, 0.15f, 1e-4f);  // no physics: y = 0
    const DrawBatch* glass = nullptr;
    for (auto& b : scene.transparent)
      if (b.texture.empty() && b.material == MaterialKind::Transparent) glass = &b;
    ASSERT_NE(glass, nullptr);
    ASSERT_EQ(glass->instances.size(), 2u);
    EXPECT_GT(glass->instances[0].model[3].z, glass->instances[1].model[3].z);
    // Sky, lit boxes, unlit boxes, the walls two ways, the sphere, shadows, glass, the city
    // whole and fading.
    EXPECT_EQ(scene.DrawCalls(), 10);
    EXPECT_EQ(scene.instanceCount, 2 + 1 + 3 + 1 + 1 + 2 + 2);
  }
}

// Opaque batches draw nearest first, so the depth test spares the shading of what they hide:
// instances within a batch by distance, and the batches by their nearest instance, while the
// gatherer keeps its own order of the list (its index points into it).
TEST(RenderQueue, OpaqueBatchesAndInstancesDrawNearestFirst) {
  World w;
  ViewParams v = ViewParams::Fallback(0.6f);  // at z = -11, looking along +z
  auto add = [&](Vec3 pos, const char* mesh) {
    GameObject* g = w.CreateObject("Thing");
    g->transform().setPosition(pos);
    g->AddComponent<MeshRenderer>()->mesh = mesh;
  };
  add({0, 0, 30}, "box");
  add({0, 0, 5}, "box");
  add({1, 0, 60}, "box");
  add({0, 0, 2}, "sphere");  // the nearest of all (16 sides at 13 units): its batch draws first
  add({0, 0, 40}, "wedge");
  SceneGatherer gatherer;
  FrameScene scene;
  for (int frame = 0; frame < 2; ++frame) {
    gatherer.Gather(w, v, scene);
    const std::vector<std::string> listed = [&] {
      std::vector<std::string> names;
      for (auto& b : scene.opaque) names.push_back(b.mesh);
      return names;
    }();
    SortNearFirst(scene, v);
    std::vector<std::string> order, listedAfter;
    for (size_t i : scene.opaqueOrder) order.push_back(scene.opaque[i].mesh);
    for (auto& b : scene.opaque) listedAfter.push_back(b.mesh);
    EXPECT_EQ(order, (std::vector<std::string>{"sphere:16", "box", "wedge"}));
    EXPECT_EQ(listedAfter, listed);
    const DrawBatch* boxes = nullptr;
    for (auto& b : scene.opaque)
      if (b.mesh == "box") boxes = &b;
    ASSERT_NE(boxes, nullptr);
    ASSERT_EQ(boxes->instances.size(), 3u);
    EXPECT_FLOAT_EQ(boxes->instances[0].model[3].z, 5.0f);
    EXPECT_FLOAT_EQ(boxes->instances[1].model[3].z, 30.0f);
    EXPECT_FLOAT_EQ(boxes->instances[2].model[3].z, 60.0f);
  }
}

// Round shapes far away are drawn with fewer sides, by the size they have on the screen: the
// same ball is drawn with 16 sides near the camera, with 12 further off and 8 far away, and on
// a taller picture it keeps its detail further out.
TEST(RenderQueue, FarRoundShapesAreDrawnWithFewerSides) {
  World w;
  for (float z : {5.0f, 40.0f, 120.0f}) {
    GameObject* g = w.CreateObject("Ball");
    g->transform().setPosition({0, 0, z});
    g->AddComponent<MeshRenderer>()->mesh = "sphere";
  }
  auto shapes = [&](float pixelHeight) {
    ViewParams v = ViewParams::Fallback(0.6f);
    v.pixelHeight = pixelHeight;
    SceneGatherer gatherer;
    FrameScene scene;
    gatherer.Gather(w, v, scene);
    std::map<std::string, size_t> n;
    for (auto& b : scene.opaque)
      if (!b.instances.empty()) n[b.mesh] = b.instances.size();
    return n;
  };
  // A unit ball (an outline of radius 0.5) at 16, 51 and 131 units: 21.6, 6.8 and 2.6 pixels
  // on 800 rows, 2.4 times that on 1920.
  EXPECT_EQ(shapes(800),
            (std::map<std::string, size_t>{{"sphere:16", 1}, {"sphere:12", 1}, {"sphere:8", 1}}));
  EXPECT_EQ(shapes(1920),
            (std::map<std::string, size_t>{{"sphere", 1}, {"sphere:16", 1}, {"sphere:12", 1}}));
}

// The blob shadow lies on the ground the physics world reports under the object, never on
// the object's own colliders, and none is drawn over a drop of more than 50 units.
TEST(RenderQueue, BlobShadowsFindTheGroundBelow) {
  World w;
  int heroLayer = w.LayerFromName("Hero");
  GameObject* floor = w.CreateObject("Floor");
  floor->transform().setPosition({0, 2.5f, 10});
  floor->AddComponent<BoxCollider>()->size = {10, 1, 10};  // top at y = 3
  GameObject* hero = w.CreateObject("Hero");
  hero->setLayer(heroLayer);
  hero->AddComponent<BoxCollider>()->size = {1, 2, 1};
  auto* mr = hero->AddComponent<MeshRenderer>();
  mr->castShadow = true;
  SceneGatherer gatherer;
  FrameScene scene;
  auto shadowY = [&](Vec3 at) -> std::optional<float> {
    hero->transform().setPosition(at);
    gatherer.Gather(w, ViewParams::Fallback(0.6f), scene);
    for (auto& b : scene.transparent)
      if (b.texture == "#blob" && !b.instances.empty()) return b.instances[0].model[3].y;
    return std::nullopt;
  };
  std::optional<float> onFloor = shadowY({0, 3.0f, 10});
  ASSERT_TRUE(onFloor);
  EXPECT_NEAR(*onFloor, 3.15f, 1e-3f);
  std::optional<float> jumping = shadowY({0, 7.0f, 10});
  ASSERT_TRUE(jumping);
  EXPECT_NEAR(*jumping, 3.15f, 1e-3f);
  EXPECT_FALSE(shadowY({0, 60.0f, 10})) << "more than 50 units above the floor";
  EXPECT_FALSE(shadowY({30, 3.0f, 10})) << "nothing below";
}

// The track scene in a headless run: the null renderer counts the draw calls a window would
// make, and they stay within the frame budget.
TEST(RenderQueue, HeadlessTrackRunCountsDrawCallsWithinBudget) {
  std::string dataDir = test::MakeTempDataDir();
  client::Options o;
  o.headless = true;
  o.scene = "track_test";
  o.seconds = 3.0;
  o.content = TZ_TEST_CONTENT_DIR;
  o.dataDir = dataDir;
  o.clock = "2026-03-05T10:00:00";
  std::vector<int> calls;
  o.frameDrawCalls = &calls;
  std::ostringstream sink;
  o.dumpStream = &sink;
  {
    client::ClientApp app(o);
    ASSERT_EQ(app.Run(), 0);
    EXPECT_EQ(RenderSettings::Of(*app.world()).frame.frames, calls.size());
  }
  std::filesystem::remove_all(dataDir);
  ASSERT_EQ(calls.size(), 180u);
  // While the pool is being built only the sky shows; then the road, rails, markings,
  // sidewalks, buildings and the hero.
  EXPECT_GE(calls.front(), 1);
  EXPECT_GE(calls.back(), 5);
  for (int c : calls) EXPECT_LE(c, 150);
}

}  // namespace
}  // namespace tz
