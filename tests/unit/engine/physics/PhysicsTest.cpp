// The physics module: contacts, triggers, queries, switched-off objects, objects moved by
// the game, velocities, sleep, layers, determinism and the cost of a step.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace tz {
namespace {

// Records what physics sends to its object.
class PhysicsProbe : public Component {
  TZ_COMPONENT(PhysicsProbe)
 public:
  int enters = 0, exits = 0, triggers = 0;
  // The probe keeps copies, because OnCollisionEnter and OnCollisionExit receive the Collision by
  // reference and the tests read it after the step is over. The counters grow together with these
  // lists, so entered[0] belongs to the first enter.
  std::vector<Collision> entered, exited;
  std::vector<Collider*> triggeredBy;
  std::function<void(PhysicsProbe&)> onEnter, onTrigger;

  void OnCollisionEnter(const Collision& c) override {
    ++enters;
    entered.push_back(c);
    // The callback comes last, after the counter and the list are updated, because a handler may
    // destroy this probe's own object. No member may be touched once it has returned; code added
    // after this call would read freed memory in such a test.
    if (onEnter) onEnter(*this);
  }
  void OnCollisionExit(const Collision& c) override {
    ++exits;
    exited.push_back(c);
  }
  void OnTriggerEnter(Collider* other) override {
    ++triggers;
    triggeredBy.push_back(other);
    if (onTrigger) onTrigger(*this);
  }
};

TZ_REFLECT(PhysicsProbe) {}

// googletest builds a new fixture for each test, so each one starts with an empty world and no
// test sees another's objects or layer settings. Tests that need several independent runs create
// further World objects themselves.
class PhysicsTest : public ::testing::Test {
 protected:
  // This runs before each test in the same process, and RunPile registers once more, so
  // registering the types again must stay harmless.
  void SetUp() override { RegisterPhysicsTypes(); }

  PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

  // The fields are written after AddComponent, when the collider already exists, and Refresh is
  // not called. The tests therefore count on physics reading size and isTrigger no earlier than
  // the next query or step.
  BoxCollider* Box(GameObject* g, Vec3 size = Vec3(1.0f), bool trigger = false) {
    auto* c = g->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }
  // Without a RigidBody on it or on a parent, the collider is static: others land on it and it
  // stays put. Sizes are full edge lengths, so a ground at y = -0.5 with height 1 has its top at y
  // = 0, the level most landings are measured from.
  GameObject* Static(const char* name, Vec3 pos, Vec3 size, int layer = 0) {
    GameObject* g = world.CreateObject(name);
    g->setLayer(layer);
    g->transform().setPosition(pos);
    Box(g, size);
    return g;
  }
  // The layer and position are set before the body and the collider are added, so both start out
  // at the right place. The body keeps its default settings; tests that need no gravity or a free
  // rotation change those afterwards.
  GameObject* Dynamic(const char* name, Vec3 pos, Vec3 size = Vec3(1.0f), int layer = 0) {
    GameObject* g = world.CreateObject(name);
    g->setLayer(layer);
    g->transform().setPosition(pos);
    g->AddComponent<RigidBody>();
    Box(g, size);
    return g;
  }
  // One call to world.Step per 0.02 seconds of simulated time: Steps(50) is one second, in which a
  // body falling from rest drops about 4.9 under the default gravity.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(0.02f);
  }

  World world;
};

// ---- contacts -------------------------------------------------------------------------

TEST_F(PhysicsTest, ABoxLandingOnAnotherReportsContactOnceAndExitWhenLifted) {
  GameObject* ground = Static("Ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* box = Dynamic("Box", {0, 2, 0});
  auto* gp = ground->AddComponent<PhysicsProbe>();
  auto* bp = box->AddComponent<PhysicsProbe>();

  // The foot of the box starts 1.5 above the ground and needs about 0.55 seconds, or 28 steps, to
  // land. The remaining steps are rest, in which a lasting contact must not be reported again.
  Steps(100);
  EXPECT_EQ(bp->enters, 1);
  EXPECT_EQ(gp->enters, 1);
  EXPECT_EQ(bp->exits, 0);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-3f);

  ASSERT_FALSE(bp->entered.empty());
  // This refers to an element inside the probe's vector. The second landing at the end of the test
  // appends to that vector and may move its elements, so neither c nor g below may be used after
  // it.
  const Collision& c = bp->entered[0];
  EXPECT_EQ(c.gameObject, ground);
  EXPECT_EQ(c.collider, ground->GetComponent<BoxCollider>());
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_FALSE(c.contacts.empty());
  for (const ContactPoint& p : c.contacts) {
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f) << "on the top face of the ground";
    EXPECT_LE(std::fabs(p.point.x), 0.5f + 0.05f);
    EXPECT_LE(std::fabs(p.point.z), 0.5f + 0.05f);
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "from the ground towards the box";
    EXPECT_EQ(p.thisCollider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(p.otherCollider, ground->GetComponent<BoxCollider>());
  }
  const Collision& g = gp->entered[0];
  EXPECT_EQ(g.gameObject, box);
  EXPECT_EQ(g.rigidbody, box->GetComponent<RigidBody>());
  ASSERT_FALSE(g.contacts.empty());
  // Each side gets its own view of the same contact: the normal points towards the receiver, so it
  // is +1 for the box and -1 for the ground, and thisCollider and otherCollider change places too.
  EXPECT_NEAR(g.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(g.contacts[0].thisCollider, ground->GetComponent<BoxCollider>());

  // Lifted by the game: the pair is gone after the next step, on both sides.
  box->transform().setPosition({0, 5, 0});
  box->GetComponent<RigidBody>()->setVelocity(Vec3(0.0f));
  Steps(1);
  EXPECT_EQ(bp->exits, 1);
  EXPECT_EQ(gp->exits, 1);
  EXPECT_TRUE(bp->exited[0].contacts.empty());
  EXPECT_EQ(bp->exited[0].gameObject, ground);
  // One step from rest moves the box by about 0.004 at most (9.81 x 0.02 x 0.02), so it is still
  // close to 5. A lower value would mean that the step put it back on the ground instead of taking
  // the new position.
  EXPECT_GT(box->transform().position().y, 4.9f);
  // It lands again: a second enter.
  Steps(100);
  EXPECT_EQ(bp->enters, 2);
}

TEST_F(PhysicsTest, ARestingBoxDoesNotFlicker) {
  Static("Ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* box = Dynamic("Box", {0, 0.6f, 0});
  auto* bp = box->AddComponent<PhysicsProbe>();
  // Six seconds at rest. If solver jitter parted the boxes for even one step, an exit and a second
  // enter would show up in the counts.
  Steps(300);
  EXPECT_EQ(bp->enters, 1);
  EXPECT_EQ(bp->exits, 0);
}

TEST_F(PhysicsTest, EventsGoToTheBodyObjectOfAChildCollider) {
  Static("Ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* hero = world.CreateObject("Hero");
  hero->transform().setPosition({0, 1, 0});
  hero->AddComponent<RigidBody>();
  GameObject* col = world.CreateObject("Collider", hero);
  col->transform().setLocalPosition({0, 1, 0});
  col->transform().setLocalScale({1.2f, 2.0f, 1.0f});
  auto* box = Box(col);
  auto* heroProbe = hero->AddComponent<PhysicsProbe>();
  auto* colProbe = col->AddComponent<PhysicsProbe>();
  EXPECT_EQ(box->attachedRigidbody(), hero->GetComponent<RigidBody>());

  // The collider's centre is at y = 2 and its foot at y = 1, because the child sits 1 above the
  // hero and is scaled to a height of 2. It falls 1 in about 23 steps, so 80 leave time to settle.
  Steps(80);
  EXPECT_EQ(heroProbe->enters, 1);
  // One landing is delivered twice, to the object that owns the body and to the child that owns
  // the collider. Either object can therefore carry the component that reacts.
  EXPECT_EQ(colProbe->enters, 1);
  // The collider is 2 high and its centre is 1 above the body: the body rests at y = 0.
  EXPECT_NEAR(hero->transform().position().y, 0.0f, 0.03f);
  ASSERT_FALSE(heroProbe->entered[0].contacts.empty());
  EXPECT_EQ(heroProbe->entered[0].contacts[0].thisCollider, box);
}

TEST_F(PhysicsTest, AHandlerMayDestroyObjectsDuringDelivery) {
  Static("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* a = Dynamic("A", {-3, 1, 0});
  GameObject* b = Dynamic("B", {3, 1, 0});
  auto* pa = a->AddComponent<PhysicsProbe>();
  auto* pb = b->AddComponent<PhysicsProbe>();
  // Whichever lands first destroys both at once.
  // (The handler's own object goes first: copy what it needs before.)
  auto kill = [w = &world, a, b](PhysicsProbe&) {
    // The captures live inside the onEnter of the probe that is being called. Destroying a may
    // take that probe with it, so from then on the lambda reads nothing but its locals.
    World* world = w;
    GameObject* second = b;
    world->DestroyImmediate(a);
    world->DestroyImmediate(second);
  };
  pa->onEnter = kill;
  pb->onEnter = kill;
  // Both boxes start at the same height above the same ground, so their landings fall due
  // together. Once the first handler has run, the other landing must be dropped: its receiver is
  // gone, and its handler would destroy the same pointers a second time.
  Steps(60);
  EXPECT_EQ(world.Find("A"), nullptr);
  EXPECT_EQ(world.Find("B"), nullptr);
  EXPECT_EQ(physics().colliderCount(), 1u);
}

// ---- queries --------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastFindsTheClosestHitOnTheMaskedLayers) {
  Static("Near", {0, 0, 5}, {1, 1, 1}, 1);
  Static("Far", {0, 0, 10}, {2, 2, 2}, 2);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

  // The mask has one bit per layer, so 1u << 2 admits layer 2 alone. Near, on layer 1, is looked
  // through, and the ray goes on to the front face of Far at 10 - 1 = 9.
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, 1u << 2));
  EXPECT_EQ(hit.gameObject()->name(), "Far");
  EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);

  // Bounded: short of the first box.
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f));
  // The face is at 4.5, so a reach of 4.0 misses it and 4.6 just gets there. The limit applies to
  // the point of entry, not to the centre of the box at 5.
  EXPECT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.6f));
  // Not normalised: the distance is still in world units.
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 7}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  // The mask leaves nothing, and the other way is empty.
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, 1u << 3));
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, -1}, hit));
  // From the side, a rotated box.
  GameObject* r = Static("Rot", {20, 0, 0}, {2, 2, 2}, 4);
  // Turned by 45 degrees, the box shows an edge to the ray, half a diagonal, or sqrt(2), in front
  // of its centre at x = 20. Two faces meet at that edge and either normal is a right answer, so
  // the sign of z is left open below.
  r->transform().setEulerAngles({0, 45, 0});
  ASSERT_TRUE(physics().Raycast({10, 0, 0}, {1, 0, 0}, hit, kInfinity, 1u << 4));
  EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-3f);
  EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(std::fabs(hit.normal.z), std::sqrt(0.5f), 1e-3f);
}

TEST_F(PhysicsTest, RaycastSkipsTriggersUnlessAskedAndBoxesHoldingTheOrigin) {
  GameObject* t = world.CreateObject("Trigger");
  t->transform().setPosition({0, 0, 3});
  Box(t, Vec3(1.0f), true);
  Static("Wall", {0, 0, 6}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Wall");
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, kAllLayers, true));
  EXPECT_EQ(hit.gameObject()->name(), "Trigger");
  // Starting inside the wall, the wall is not seen.
  EXPECT_FALSE(physics().Raycast({0, 0, 6}, {0, 0, 1}, hit));
}

// Rays through a moved kinematic segment (turned pieces on two layers, a trigger) and lone
// boxes, on every mask and with and without triggers: each answer is the closest box found
// by testing every box on its own (the culling inside compounds and of whole objects drops
// no hit), and RaycastEach and rays inside a QueryBatch answer exactly as one Raycast each.
TEST_F(PhysicsTest, RaysAnswerAsEveryBoxTestedAloneWhicheverWayTheyAreCast) {
  GameObject* seg = world.CreateObject("Segment");
  seg->AddComponent<RigidBody>()->isKinematic = true;
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 12; ++i) {
    GameObject* piece = world.CreateObject("Piece", seg);
    // The pieces lie in three lanes at x = -2.5, 0 and 2.5, and the first lane is on layer 4.
    // Masks thus take out whole lanes of a single body, which shows that filtering is done per
    // collider rather than per body.
    piece->setLayer(i % 3 == 0 ? 4 : 0);
    piece->transform().setLocalPosition(
        {static_cast<float>(i % 3) * 2.5f - 2.5f, 0.4f * static_cast<float>(i % 4), 3.0f * i});
    piece->transform().setLocalEulerAngles({0, 90.0f * static_cast<float>(i % 2), 0});
    // The sizes differ from piece to piece, so a result with the wrong index or a mixed-up axis
    // gives a visibly different distance. Piece 7, in the middle lane, is the one trigger in the
    // scene.
    boxes.push_back(Box(piece, {1.0f + 0.1f * i, 0.5f + 0.2f * (i % 3), 1.5f}, i == 7));
  }
  for (int i = 0; i < 5; ++i)
    boxes.push_back(Static("Lone", {static_cast<float>(i) - 2.0f, 1.0f, 8.0f * i + 1.5f},
                           {0.8f, 0.8f, 0.8f}, i % 2 == 0 ? 0 : 4)
                        ->GetComponent<BoxCollider>());
  // The step puts the segment into the physics world at its first pose. The move that follows is
  // seen by no step, so the queries have to bring the body and its pieces up to date by
  // themselves.
  Steps(1);
  seg->transform().setPosition({0.3f, 0.1f, -4.0f});  // moved since the last step

  std::vector<PhysicsWorld::Ray> rays;
  // Twelve rays run along the lanes at four heights. Those of the last lane reach 25 from z = -10
  // and so end at z = 15, in the middle of the segment, which tests the distance limit with boxes
  // still to come behind it.
  for (int lane = -1; lane <= 1; ++lane)
    for (float h : {0.02f, 0.4f, 0.9f, 1.6f})
      rays.push_back({{lane * 2.5f, h, -10.0f}, {0, 0, 1}, lane == 1 ? 25.0f : kInfinity});
  for (int i = 0; i < 8; ++i)
    rays.push_back({{-6.0f, 0.3f * i, 2.0f + 4.5f * i}, {1.0f, 0.05f * i, 0.02f}, 12.0f});
  rays.push_back({{0, 5, 0}, {0, 0, 0}, kInfinity});   // no direction: no hit
  rays.push_back({{0, 0.2f, -10}, {0, 0, 1}, -1.0f});  // a negative reach: no hit

  // The reference: the closest box a plain slab test of each box in turn finds.
  auto reference = [&](const PhysicsWorld::Ray& r, uint32_t mask, bool triggers) {
    // A null collider stands for no hit; the distance beside it means nothing then.
    std::pair<BoxCollider*, float> best{nullptr, 0.0f};
    float len = glm::length(r.direction);
    // Written as a negated comparison so that a length that is not a number is turned away
    // together with zero, before the division below.
    if (!(len > 0.0f) || r.maxDistance < 0.0f) return best;
    Vec3 d = r.direction / len;
    for (BoxCollider* b : boxes) {
      if (b->isTrigger && !triggers) continue;
      if (!((mask >> b->gameObject()->layer()) & 1u)) continue;
      Bounds bb = b->bounds();  // the pieces are turned by quarter turns: their bounds are exact
      // lo and hi bound the stretch of the ray that lies inside the box, narrowed axis by axis.
      // For the lone box at z = 17.5 and a ray from z = -10 along z, the z axis gives 27.1 to
      // 27.9. The box is met if the stretch is not empty after three axes, and lo is then the
      // distance.
      float lo = -1e30f, hi = 1e30f;
      for (int k = 0; k < 3; ++k) {
        if (d[k] == 0.0f) {
          // A ray parallel to this axis never enters a slab it starts outside of. Setting lo to
          // 2e30, above the initial hi of 1e30, makes the stretch empty for good, since later axes
          // can only raise lo or lower hi.
          if (r.origin[k] < bb.min()[k] || r.origin[k] > bb.max()[k]) lo = 2e30f;
          continue;
        }
        float t1 = (bb.min()[k] - r.origin[k]) / d[k], t2 = (bb.max()[k] - r.origin[k]) / d[k];
        lo = std::max(lo, std::min(t1, t2));
        hi = std::min(hi, std::max(t1, t2));
      }
      // A negative lo means the ray starts inside the box or past it; neither counts as a hit,
      // just as for Raycast. The cap of 1e5 replaces an unlimited reach with a finite one.
      if (lo > hi || lo < 0.0f || lo > std::min(r.maxDistance, 1e5f)) continue;
      if (!best.first || lo < best.second) best = {b, lo};
    }
    return best;
  };
  std::vector<RaycastHit> each;
  int hits = 0;
  // Four masks with and without triggers make eight passes over the same 22 rays. No box is on
  // layer 7, so that mask must give a miss for each ray.
  for (uint32_t mask : {kAllLayers, 1u << 0, 1u << 4, 1u << 7})
    for (bool triggers : {false, true}) {
      SCOPED_TRACE(testing::Message() << "mask " << mask << " triggers " << triggers);
      // The results come back in the order of the rays, one for each, with a null collider for a
      // miss. The vector is reused from pass to pass, so a hit left over from the previous mask
      // would show up in the comparison below.
      physics().RaycastEach(rays, each, mask, triggers);
      ASSERT_EQ(each.size(), rays.size());
      // The batch lives until the end of this pass, so the Raycast calls in the loop share one
      // sync. That is allowed because nothing in the scene changes while it is alive.
      PhysicsWorld::QueryBatch batch(physics());
      for (size_t i = 0; i < rays.size(); ++i) {
        const PhysicsWorld::Ray& r = rays[i];
        RaycastHit one;
        bool found = physics().Raycast(r.origin, r.direction, one, r.maxDistance, mask, triggers);
        auto [box, distance] = reference(r, mask, triggers);
        EXPECT_EQ(found ? one.collider : nullptr, box) << "ray " << i;
        if (box) {
          EXPECT_NEAR(one.distance, distance, 1e-3f) << "ray " << i;
        }
        hits += found ? 1 : 0;
        EXPECT_EQ(each[i].collider, found ? one.collider : nullptr) << "ray " << i;
        if (found) {
          // Compared exactly, unlike the reference, which computes the distance in its own way and
          // gets a tolerance. The single and the grouped call must come to the same bits.
          EXPECT_EQ(each[i].distance, one.distance);
          EXPECT_EQ(each[i].normal, one.normal);
          EXPECT_EQ(each[i].point, one.point);
        }
      }
    }
  // Without this the test would also pass if the rays met nothing at all, with both sides agreeing
  // on misses.
  EXPECT_GT(hits, 20);  // the rays do meet boxes
}

// A batch shares the sync of its first query: what the game changes after the batch is seen
// by the next query, and a step in between ends the sharing.
TEST_F(PhysicsTest, AQueryBatchSharesOneSyncAndTheNextQuerySeesChangesAgain) {
  GameObject* wall = Static("Wall", {0, 0, 5}, {1, 1, 1});
  RaycastHit hit;
  {
    PhysicsWorld::QueryBatch batch(physics());
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    wall->transform().setPosition({0, 0, 8});  // a change the batch's caller promised not to make
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);  // still the first sync's world
    // The step reads the moved wall, so the batch may no longer answer from its old sync. The
    // front face is now at 8 - 0.5 = 7.5, although the batch is still open.
    Steps(1);
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    // Moved after the last query of the batch. The end of the batch must not count as having seen
    // this change: the first query outside has to find the face at 9.5.
    wall->transform().setPosition({0, 0, 10});
  }
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
}

TEST_F(PhysicsTest, OverlapSphereReturnsTheBoxesItMeets) {
  Static("A", {0, 0, 0}, {1, 1, 1}, 1);
  Static("B", {2, 0, 0}, {1, 1, 1}, 2);
  Static("C", {10, 0, 0}, {1, 1, 1}, 1);
  GameObject* t = world.CreateObject("T");
  t->transform().setPosition({0, 2, 0});
  Box(t, Vec3(1.0f), true);
  // A corner case: the sphere is near B's corner but not touching it.
  auto names = [](const std::vector<Collider*>& v) {
    std::vector<std::string> out;
    for (auto* c : v) out.push_back(c->gameObject()->name());
    return out;
  };
  // The sphere's centre is 0.5 away from the near faces of both A and B, within the radius of 0.6.
  // The names are compared as a list, so the order of the results, here the order of creation, is
  // part of what is checked.
  EXPECT_EQ(names(physics().OverlapSphere({1, 0, 0}, 0.6f)), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(names(physics().OverlapSphere({1, 0, 0}, 0.6f, 1u << 1)),
            (std::vector<std::string>{"A"}));
  // Triggers are included by default here, whereas Raycast leaves them out unless asked. The last
  // argument in the next check turns them off.
  EXPECT_EQ(names(physics().OverlapSphere({0, 1, 0}, 0.6f)), (std::vector<std::string>{"A", "T"}));
  EXPECT_EQ(names(physics().OverlapSphere({0, 1, 0}, 0.6f, kAllLayers, false)),
            (std::vector<std::string>{"A"}));
  // Diagonal from B's corner (2.5, 0.5): distance sqrt(0.5) > 0.7.
  EXPECT_TRUE(physics().OverlapSphere({3, 1, 0}, 0.7f).empty());
  EXPECT_EQ(names(physics().OverlapSphere({3, 1, 0}, 0.72f)), (std::vector<std::string>{"B"}));
  EXPECT_TRUE(physics().OverlapSphere({50, 0, 0}, 1.0f).empty());
}

TEST_F(PhysicsTest, BoundsFollowRotationAndScale) {
  GameObject* p = world.CreateObject("P");
  p->transform().setPosition({1, 2, 3});
  p->transform().setLocalScale({2, 2, 2});
  GameObject* g = world.CreateObject("G", p);
  g->transform().setLocalEulerAngles({0, 90, 0});
  auto* c = Box(g, {1, 2, 4});
  c->center = {0, 0.5f, 0};
  Bounds b = c->bounds();
  EXPECT_NEAR(b.center.x, 1, 1e-4f);
  EXPECT_NEAR(b.center.y, 3, 1e-4f);
  EXPECT_NEAR(b.center.z, 3, 1e-4f);
  // The parent's scale doubles the size to 2 x 4 x 8, which gives half sizes of 1, 2 and 4. The
  // quarter turn about y then swaps x and z. The centre offset of 0.5 is scaled as well, so the
  // centre rises by 1 to y = 3.
  EXPECT_NEAR(b.extents.x, 4, 1e-4f);
  EXPECT_NEAR(b.extents.y, 2, 1e-4f);
  EXPECT_NEAR(b.extents.z, 1, 1e-4f);
  // And the physics box is the same one.
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({-10, 3, 3}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.point.x, 1 - 4, 1e-4f);
}

// ---- triggers -------------------------------------------------------------------------

TEST_F(PhysicsTest, ABoxFallingThroughATriggerReportsOnceOnBothSides) {
  GameObject* zone = world.CreateObject("Zone");
  auto* zc = Box(zone, {4, 1, 4}, true);
  GameObject* box = Dynamic("Box", {0, 4, 0});
  auto* zp = zone->AddComponent<PhysicsProbe>();
  auto* bp = box->AddComponent<PhysicsProbe>();
  Steps(60);
  EXPECT_EQ(zp->triggers, 1);
  EXPECT_EQ(bp->triggers, 1);
  EXPECT_EQ(zp->enters + bp->enters, 0) << "triggers are not collisions";
  ASSERT_EQ(zp->triggeredBy.size(), 1u);
  EXPECT_EQ(zp->triggeredBy[0], box->GetComponent<BoxCollider>());
  EXPECT_EQ(bp->triggeredBy[0], zc);
  // 60 steps are 1.2 seconds, in which free fall covers about 7.1. From y = 4 that ends just below
  // -3, so even a slight braking by the trigger would fail here.
  EXPECT_LT(box->transform().position().y, -3.0f) << "fell straight through";
}

TEST_F(PhysicsTest, TriggersOnAMovingKinematicBodyMeetStaticAndKinematicColliders) {
  // A segment: a kinematic root with a solid floor and a pickup trigger, moved by the game.
  GameObject* seg = world.CreateObject("Segment");
  seg->transform().setPosition({0, 0, 20});
  seg->AddComponent<RigidBody>()->isKinematic = true;
  GameObject* floor = world.CreateObject("Floor", seg);
  floor->transform().setLocalPosition({0, -0.5f, 0});
  Box(floor, {4, 1, 4});
  GameObject* pickup = world.CreateObject("Pickup", seg);
  pickup->transform().setLocalPosition({0, 1, 0});
  Box(pickup, Vec3(0.5f), true);
  auto* pp = pickup->AddComponent<PhysicsProbe>();
  auto* segProbe = seg->AddComponent<PhysicsProbe>();

  // A static collider and another kinematic body on the segment's way.
  GameObject* post = Static("Post", {0, 1, 10}, {0.5f, 0.5f, 0.5f});
  auto* postProbe = post->AddComponent<PhysicsProbe>();
  GameObject* other = world.CreateObject("Other");
  other->transform().setPosition({0, 1, 0});
  other->AddComponent<RigidBody>()->isKinematic = true;
  Box(other, Vec3(0.5f));
  auto* otherProbe = other->AddComponent<PhysicsProbe>();

  // The segment travels from z = 20 to z = -10 and passes Post after about 50 steps and Other
  // after about 100. The pickup overlaps each of them while their centres are less than 0.5 apart,
  // so moves of 0.2 cannot jump over the overlap.
  for (int i = 0; i < 150; ++i) {
    seg->transform().Translate({0, 0, -0.2f});
    Steps(1);
  }
  EXPECT_EQ(postProbe->triggers, 1);
  EXPECT_EQ(otherProbe->triggers, 1);
  // One for the static post and one for the other kinematic body. Neither pair contains a dynamic
  // body, yet a trigger has to report both.
  EXPECT_EQ(pp->triggers, 2);
  // The segment's root hears about its pickup too, and no solid contacts were reported
  // between static/kinematic colliders.
  EXPECT_EQ(segProbe->triggers, 2);
  EXPECT_EQ(postProbe->enters + otherProbe->enters + segProbe->enters, 0);
}

TEST_F(PhysicsTest, AHeroOnTheGroundCollectsAPickupCarriedByASegment) {
  Static("Ground", {0, -0.5f, 0}, {10, 1, 100});
  GameObject* hero = Dynamic("Hero", {0, 0.5f, 0});
  auto* hp = hero->AddComponent<PhysicsProbe>();
  GameObject* seg = world.CreateObject("Segment");
  seg->transform().setPosition({0, 0, 10});
  seg->AddComponent<RigidBody>()->isKinematic = true;
  GameObject* coin = world.CreateObject("Coin", seg);
  coin->transform().setLocalPosition({0, 0.5f, 0});
  Box(coin, Vec3(0.5f), true);
  auto* cp = coin->AddComponent<PhysicsProbe>();
  // The coin switches itself off in the middle of the delivery. The hero must still get its own
  // event for the same pair, and since the coin stays off, neither side may count a second one
  // while the segment moves on.
  cp->onTrigger = [&](PhysicsProbe&) { coin->SetActive(false); };
  for (int i = 0; i < 100; ++i) {
    seg->transform().Translate({0, 0, -0.25f});
    Steps(1);
  }
  EXPECT_EQ(cp->triggers, 1);
  EXPECT_EQ(hp->triggers, 1);
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_NEAR(hero->transform().position().z, 0.0f, 1e-3f) << "a trigger does not push";
}

// ---- switched off and moved by the game -------------------------------------------------

TEST_F(PhysicsTest, ASwitchedOffColliderNeitherBlocksNorCollidesUntilSwitchedOn) {
  GameObject* ground = Static("Ground", {0, -0.5f, 0}, {10, 1, 10});
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(physics().colliderCount(), 1u);

  ground->SetActive(false);
  // The count falls with the switch itself, without a step or a query in between.
  EXPECT_EQ(physics().colliderCount(), 0u);
  EXPECT_FALSE(physics().Raycast({0, 5, 0}, {0, -1, 0}, hit));
  GameObject* box = Dynamic("Box", {0, 1, 0});
  Steps(50);
  EXPECT_LT(box->transform().position().y, -1.0f) << "nothing to land on";

  ground->SetActive(true);
  ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject(), ground);
  box->transform().setPosition({0, 2, 0});
  // After a second of falling the box moves at nearly 10 per second, and setPosition does not
  // change that. Zeroing the velocity makes the second drop start from rest like a new one.
  box->GetComponent<RigidBody>()->setVelocity(Vec3(0.0f));
  Steps(80);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);

  // Switching the component off works the same way.
  ground->GetComponent<BoxCollider>()->setEnabled(false);
  // The box is still there, on the same layer, and stops the ray, so a hit alone proves nothing:
  // it must merely not be the ground. The order matters, since hit is filled in by the call on the
  // left.
  EXPECT_FALSE(physics().Raycast({0, 5, 0}, {0, -1, 0}, hit, kInfinity, 1u << 0, false) &&
               hit.gameObject() == ground);
  Steps(30);
  EXPECT_LT(box->transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, AColliderUnderAParentMovedByTheGameIsSeenAtOnce) {
  GameObject* parent = world.CreateObject("Parent");
  GameObject* child = world.CreateObject("Child", parent);
  child->transform().setLocalPosition({0, 0, 1});
  Box(child);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 10, 1}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);

  parent->transform().setPosition({5, 2, 0});
  // Both halves are needed: the old place must be empty and the new one filled. No step has run
  // since the parent moved, so the query itself has to notice that the child came along.
  EXPECT_FALSE(physics().Raycast({0, 10, 1}, {0, -1, 0}, hit));
  ASSERT_TRUE(physics().Raycast({5, 10, 1}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);
  EXPECT_EQ(physics().OverlapSphere({5, 2, 1}, 0.1f).size(), 1u);

  // A dynamic box dropped there lands on the moved collider at the next steps.
  GameObject* box = Dynamic("Box", {5, 4, 1}, Vec3(1.0f), 1);
  Steps(80);
  EXPECT_NEAR(box->transform().position().y, 3.0f, 0.03f);

  // Scaling the parent scales the box.
  parent->transform().setLocalScale({1, 1.6f, 1});
  ASSERT_TRUE(physics().Raycast({5, 10, 1}, {0, -1, 0}, hit, kInfinity, 1u << 0));
  // The child is level with its parent at y = 2, so scaling leaves its centre there and raises the
  // top from 2.5 to 2.8. The box resting at 3.0 is now 0.3 deep in it and ends at 2.8 + 0.5 = 3.3.
  EXPECT_NEAR(hit.point.y, 2 + 0.8f, 1e-4f);
  // And the box on it is pushed out over the next steps.
  Steps(30);
  EXPECT_NEAR(box->transform().position().y, 3.3f, 0.03f);
}

// Queries read again only what the game changed since the last one: every way a collider's
// placement can change between two queries, each checked against the collider's own world
// bounds (a ray straight down onto the middle of each box finds its top).
TEST_F(PhysicsTest, QueriesSeeEveryChangeMadeBetweenThemAndNothingStale) {
  GameObject* root = world.CreateObject("Root");
  GameObject* mid = world.CreateObject("Mid", root);
  GameObject* leaf = world.CreateObject("Leaf", mid);
  leaf->transform().setLocalPosition({0, 1, 0});
  BoxCollider* leafBox = Box(leaf);
  GameObject* seg = world.CreateObject("Segment");
  seg->transform().setPosition({20, 0, 0});
  seg->AddComponent<RigidBody>()->isKinematic = true;
  GameObject* piece = world.CreateObject("Piece", seg);
  piece->transform().setLocalPosition({0, 0.5f, 2});
  BoxCollider* pieceBox = Box(piece, {2, 1, 2});
  GameObject* other = world.CreateObject("Other");
  other->transform().setPosition({-20, 3, 0});

  // Compares two sources: bounds() of the collider and the box the physics world holds for it. The
  // ray starts at y = 50, above the scene. A miss gives -1, which the layer check below uses as
  // the sign that the box was not found.
  auto topOf = [&](BoxCollider* c, uint32_t mask = kAllLayers) {
    Bounds b = c->bounds();
    RaycastHit hit;
    Vec3 from{b.center.x, 50.0f, b.center.z};
    if (!physics().Raycast(from, {0, -1, 0}, hit, kInfinity, mask)) return -1.0f;
    EXPECT_EQ(hit.collider, c);
    return hit.point.y;
  };
  auto expectTops = [&](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_NEAR(topOf(leafBox), leafBox->bounds().max().y, 1e-3f);
    EXPECT_NEAR(topOf(pieceBox), pieceBox->bounds().max().y, 1e-3f);
  };
  expectTops("the first query");
  // The changes run in this order on one scene and build on each other: the piece can only come
  // back to the body after it has left it. Inserting or moving an entry changes the poses that the
  // later ones start from.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a grandparent moves",
       [&] {
         root->transform().setPosition({3, 2, 1});
       }},
      {"a parent turns",
       [&] {
         mid->transform().setLocalEulerAngles({0, 90, 0});
       }},
      {"a grandparent grows",
       [&] {
         // The root is at y = 2 and the leaf 1 above it. Doubling the y scale puts the leaf's
         // centre at 4 and its half height at 1, so its top is at 5: a change of scale moves a
         // collider as well as growing it.
         root->transform().setLocalScale({1, 2, 1});
       }},
      {"re-parented under another object", [&] { leaf->SetParent(other, false); }},
      {"that object moves",
       [&] {
         other->transform().Translate({0, 4, 0});
       }},
      {"the body moves",
       [&] {
         seg->transform().setPosition({25, 1, 5});
       }},
      {"the body grows",
       [&] {
         seg->transform().setLocalScale({1, 3, 1});
       }},
      {"a piece of the body moves",
       [&] {
         piece->transform().setLocalPosition({0, 2, 0});
       }},
      {"the piece leaves the body", [&] { piece->SetParent(other, true); }},
      {"and comes back", [&] { piece->SetParent(seg, false); }},
      {"an object switched off and on",
       [&] {
         leaf->SetActive(false);
         // Moved while switched off, with no query before it is on again. The collider must come
         // back at x = -30 and not at the place where it was when it left.
         leaf->transform().setPosition({-30, 0, 0});
         leaf->SetActive(true);
       }},
  };
  for (const auto& [what, change] : changes) {
    change();
    // Both boxes are checked after each change, so an update that disturbs the box that was not
    // touched is caught too.
    expectTops(what);
  }
  // A layer change counts at once: the ray on the old layer no longer finds the box.
  leaf->setLayer(4);
  EXPECT_LT(topOf(leafBox, 1u << 0), 0.0f);
  EXPECT_NEAR(topOf(leafBox, 1u << 4), leafBox->bounds().max().y, 1e-3f);
  // An object destroyed while its move is pending leaves nothing behind.
  other->transform().Translate({0, 1, 0});
  // The leaf is still a child of this object and goes with it. The ray below looks where the leaf
  // stood, at x = -30, and the steps that follow must run with the pending move's object gone.
  world.DestroyImmediate(other);
  RaycastHit hit;
  EXPECT_FALSE(physics().Raycast({-30, 50, 0}, {0, -1, 0}, hit));
  Steps(2);
}

TEST_F(PhysicsTest, SizeCentreAndTriggerFlagChangesAreSeenAtTheNextStepOrQuery) {
  GameObject* ground = Static("Ground", {0, -0.5f, 0}, {10, 1, 10});
  auto* box = ground->GetComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  box->size = {10, 2, 10};
  box->center = {0, 1, 0};
  box->Refresh();
  ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, hit));
  // The object is at y = -0.5 and the new centre lifts the box by 1, so it is centred on 0.5. With
  // half the height of 2 above that, the top is at 1.5.
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
  GameObject* d = Dynamic("D", {0, 3, 0});
  Steps(60);
  EXPECT_NEAR(d->transform().position().y, 2.0f, 0.03f);
  // Written straight to the field with no Refresh, unlike the size above: the next step has to
  // notice the change and let go of the box that is resting on it.
  box->isTrigger = true;
  Steps(30);
  EXPECT_LT(d->transform().position().y, 1.5f) << "a trigger does not hold it up";
  // At x = 4.5 the ray is over the ground, which reaches out to 5, but well clear of the falling
  // box, which would otherwise stop it.
  EXPECT_FALSE(physics().Raycast({4.5f, 5, 0}, {0, -1, 0}, hit)) << "nor stops rays";
  EXPECT_TRUE(physics().Raycast({4.5f, 5, 0}, {0, -1, 0}, hit, kInfinity, kAllLayers, true));
}

TEST_F(PhysicsTest, AKinematicSegmentCarriesItsCollidersTogether) {
  GameObject* seg = world.CreateObject("Segment");
  seg->AddComponent<RigidBody>()->isKinematic = true;
  for (int i = 0; i < 20; ++i) {
    GameObject* g = world.CreateObject("Piece", seg);
    g->transform().setLocalPosition({0, 0, static_cast<float>(i) * 2});
    Box(g);
  }
  Steps(1);
  seg->transform().setPosition({10, 0, 0});
  RaycastHit hit;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(physics().Raycast({10, 5, i * 2.0f}, {0, -1, 0}, hit)) << i;
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    // The old place is checked for each piece along with the new one, so a piece left behind when
    // the segment moved is found and named by its index.
    EXPECT_FALSE(physics().Raycast({0, 5, i * 2.0f}, {0, -1, 0}, hit)) << i;
  }
  // Re-parenting a piece out of the segment makes it a static collider of its own.
  GameObject* piece = seg->children()[3];
  piece->SetParent(nullptr);
  seg->transform().setPosition({20, 0, 0});
  ASSERT_TRUE(physics().Raycast({10, 5, 6}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject(), piece);
  EXPECT_EQ(piece->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  ASSERT_TRUE(physics().Raycast({20, 5, 8}, {0, -1, 0}, hit));
}

TEST_F(PhysicsTest, RemovingTheBodyLeavesItsCollidersStatic) {
  GameObject* seg = world.CreateObject("Segment");
  auto* rb = seg->AddComponent<RigidBody>();
  // Without gravity the body stays at the origin during the two steps in which it is still
  // dynamic, so the later checks can expect it to be exactly there.
  rb->useGravity = false;
  GameObject* piece = world.CreateObject("Piece", seg);
  Box(piece);
  Steps(2);
  rb->setEnabled(false);
  GameObject* box = Dynamic("Box", {0, 2, 0});
  Steps(80);
  // The piece's top is at 0.5 and half the box adds another 0.5. Had the collider gone together
  // with its body, the box would have fallen through.
  EXPECT_NEAR(box->transform().position().y, 1.0f, 0.03f);
  EXPECT_NEAR(seg->transform().position().y, 0.0f, 1e-5f);
  EXPECT_EQ(piece->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, AClonedBodyWorksLikeTheOriginal) {
  Static("Ground", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* tmpl = world.CreateObject("Tmpl");
  tmpl->AddComponent<RigidBody>();
  GameObject* c = world.CreateObject("C", tmpl);
  c->transform().setLocalPosition({0, 0.5f, 0});
  Box(c);
  // Switched off before it is cloned, so the template takes no part in the simulation. The copy is
  // placed first and activated afterwards, and so it enters the world at its new position.
  tmpl->SetActive(false);
  GameObject* copy = world.Clone(tmpl);
  copy->transform().setPosition({5, 3, 0});
  copy->SetActive(true);
  Steps(80);
  EXPECT_NEAR(copy->transform().position().y, 0.0f, 0.03f);
  EXPECT_NEAR(tmpl->transform().position().y, 0.0f, 1e-6f);
}

TEST_F(PhysicsTest, ACloneOfALiveColliderHasItsOwnPlaceInTheWorld) {
  // A pickup that is in the world is copied (the hero carries a copy of a balloon), the
  // copy's collider is switched off, then the original goes: each must leave on its own.
  for (bool withBody : {false, true}) {
    SCOPED_TRACE(withBody ? "under a body" : "static");
    GameObject* live = world.CreateObject("Live");
    if (withBody) live->AddComponent<RigidBody>()->isKinematic = true;
    Box(world.CreateObject("Box", live), Vec3(1.0f), true);
    Steps(1);
    GameObject* copy = world.Clone(live);
    copy->transform().setPosition({10, 0, 0});
    for (BoxCollider* b : {copy->FindChild("Box")->GetComponent<BoxCollider>()})
      b->setEnabled(false);
    Steps(1);
    live->SetActive(false);
    Steps(1);
    // The copy's collider comes back on and is found where the copy is, the original is gone.
    copy->FindChild("Box")->GetComponent<BoxCollider>()->setEnabled(true);
    Steps(1);
    std::vector<Collider*> near = PhysicsWorld::Of(world).OverlapSphere({10, 0, 0}, 1.0f, ~0u);
    EXPECT_EQ(near.size(), 1u);
    EXPECT_TRUE(PhysicsWorld::Of(world).OverlapSphere({0, 0, 0}, 1.0f, ~0u).empty());
    // Both passes use the same world and the same places. Anything left here would be found by the
    // overlap checks of the second pass.
    world.DestroyImmediate(copy);
    world.DestroyImmediate(live);
    Steps(1);
  }
}

// ---- bodies -----------------------------------------------------------------------------

TEST_F(PhysicsTest, WithGravityOffABodyStaysWhereItIs) {
  GameObject* box = Dynamic("Box", {1, 5, 2});
  auto* rb = box->GetComponent<RigidBody>();
  rb->setUseGravity(false);
  Steps(100);
  // Exact on purpose: with neither gravity nor velocity, a hundred steps must not change a single
  // bit of the position.
  EXPECT_EQ(box->transform().position(), Vec3(1, 5, 2));
  rb->setUseGravity(true);
  Steps(10);
  EXPECT_LT(box->transform().position().y, 4.9f);
  EXPECT_LT(rb->velocity().y, -1.0f);
}

TEST_F(PhysicsTest, ASweptFastFallStopsOnAThinFloorAndTouchesItFromAbove) {
  // A box 2 high falling at 150 per second moves 3 a step, more than the floor is thick
  // and more than its own height: unswept it passes through the floor. Swept, it stands on
  // it, touching it at its foot. Triggers and a wall beside the fall (the box slides down its
  // face) do not stop it.
  struct Case {
    const char* name;
    float continuousStep;
    bool triggerOnTheWay, wallBeside, standsOnTheFloor;
  };
  const Case cases[] = {
      {"unswept", 0.0f, false, false, false},
      {"swept", 0.2f, false, false, true},
      {"swept past a trigger", 0.2f, true, false, true},
      {"swept along a wall", 0.2f, false, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A world of its own for each case, so that no floor, coin or wall from the case before stands
    // in the way.
    World w;
    auto make = [&](const char* name, Vec3 pos, Vec3 size, bool trigger) {
      GameObject* g = w.CreateObject(name);
      g->transform().setPosition(pos);
      auto* c = g->AddComponent<BoxCollider>();
      c->size = size;
      c->isTrigger = trigger;
      return g;
    };
    make("Floor", {0, -0.05f, 0}, {10, 0.1f, 10}, false);
    if (k.triggerOnTheWay) make("Coin", {0, 3, 0}, {2, 0.5f, 2}, true);
    // The wall's face is at x = 0.5, flush with the side of the box. The sweep meets it along the
    // whole fall and must not take this touch for something that blocks the way down.
    if (k.wallBeside) make("Wall", {1.0f, 3, 0}, {1, 6, 4}, false);
    GameObject* box = w.CreateObject("Box");
    box->transform().setPosition({0, 8, 0});
    auto* rb = box->AddComponent<RigidBody>();
    rb->continuousStep = k.continuousStep;
    box->AddComponent<BoxCollider>()->size = {1, 2, 1};
    auto* probe = box->AddComponent<PhysicsProbe>();
    rb->setVelocity({0, -150, 0});
    for (int i = 0; i < 50; ++i) w.Step(0.02f);
    float y = box->transform().position().y;
    if (!k.standsOnTheFloor) {
      // The centre goes from 8 to about 5, 2 and -1. In one step the foot is still 1 above the
      // floor, and in the next the box is almost wholly below it, so checking the end positions
      // alone does not hold it up.
      EXPECT_LT(y, -1.0f) << "through the floor";
      continue;
    }
    EXPECT_NEAR(y, 1.0f, 0.05f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.5f);
    // The wall may report a contact of its own, so the floor's is picked by name. The pointer
    // leads into the probe's list and is good only because no further step is run in this case.
    const Collision* floor = nullptr;
    for (const Collision& c : probe->entered)
      if (c.gameObject->name() == "Floor") floor = &c;
    ASSERT_NE(floor, nullptr);
    ASSERT_FALSE(floor->contacts.empty());
    for (const ContactPoint& p : floor->contacts) EXPECT_NEAR(p.point.y, 0.0f, 0.08f);
  }
}

TEST_F(PhysicsTest, ABodyFrozenAlongZIsNotPushedAlongZByASlope) {
  // A box dropped onto a ramp facing -z slides down it unless its z is frozen.
  for (bool frozen : {false, true}) {
    World w;
    PhysicsWorld::Of(w).setGravity({0, -40, 0});
    GameObject* ramp = w.CreateObject("Ramp");
    ramp->transform().setEulerAngles({-30, 0, 0});
    ramp->AddComponent<BoxCollider>()->size = {10, 1, 10};
    GameObject* box = w.CreateObject("Box");
    box->transform().setPosition({0, 3, 0});
    auto* rb = box->AddComponent<RigidBody>();
    // With no friction nothing but the freeze can hold the box on the slope. The pass with z free
    // is the control: it shows that the ramp really pushes along z.
    rb->friction = 0.0f;
    rb->freezePositionZ = frozen;
    box->AddComponent<BoxCollider>();
    for (int i = 0; i < 50; ++i) w.Step(0.02f);
    float z = box->transform().position().z;
    if (frozen)
      EXPECT_NEAR(z, 0.0f, 1e-4f);
    else
      EXPECT_GT(std::fabs(z), 0.5f) << "the fixture slides when free";
  }
}

TEST_F(PhysicsTest, TheWorldGravityCanBeChanged) {
  EXPECT_EQ(physics().gravity(), Vec3(0, -9.81f, 0));
  physics().setGravity({0, -40, 0});
  GameObject* box = Dynamic("Box", {0, 0, 0});
  Steps(50);  // one second
  EXPECT_NEAR(box->GetComponent<RigidBody>()->velocity().y, -40.0f, 0.5f);
}

TEST_F(PhysicsTest, VelocityChangeSleepAndWake) {
  GameObject* box = Dynamic("Box", {0, 5, 0});
  auto* rb = box->GetComponent<RigidBody>();
  rb->useGravity = false;
  rb->AddVelocityChange({2, 0, 0});
  // The change can be read at once, without a step in between.
  EXPECT_EQ(rb->velocity(), Vec3(2, 0, 0));
  Steps(50);
  EXPECT_NEAR(box->transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
  rb->AddVelocityChange({0, 1, 0});
  EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-5f);

  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  // Sleep also discards the motion. After WakeUp the body would stay where it is, which is why the
  // test sets a new velocity before it expects movement.
  EXPECT_EQ(rb->velocity(), Vec3(0.0f));
  Vec3 at = box->transform().position();
  Steps(20);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(box->transform().position(), at);
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
  rb->setVelocity({0, 0, 1});
  Steps(50);
  EXPECT_NEAR(box->transform().position().z, at.z + 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, ASleepingBodyWakesWhenTouched) {
  Static("Ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* low = Dynamic("Low", {0, 0.5f, 0});
  auto* rb = low->GetComponent<RigidBody>();
  Steps(5);
  rb->Sleep();
  Steps(5);
  EXPECT_TRUE(rb->IsSleeping());
  // Added after the first steps, when Low already touches the ground, so that contact is not
  // counted. The one enter expected below can only come from High.
  auto* probe = low->AddComponent<PhysicsProbe>();
  GameObject* high = Dynamic("High", {0.3f, 3, 0});
  bool woke = false;
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    // Looked at after each step, because the body may have gone back to sleep by the end of the
    // loop and a single check there could miss that it woke.
    woke = woke || !rb->IsSleeping();
  }
  EXPECT_TRUE(woke);
  EXPECT_EQ(probe->enters, 1) << "the falling box";
  EXPECT_NEAR(high->transform().position().y, 1.5f, 0.05f);

  // A static collider moved away by the game wakes a body resting on it.
  Steps(200);
  GameObject* shelf = Static("Shelf", {20, -0.5f, 0}, {2, 1, 2});
  GameObject* sitter = Dynamic("Sitter", {20, 0.5f, 0});
  Steps(5);
  sitter->GetComponent<RigidBody>()->Sleep();
  Steps(2);
  shelf->transform().setPosition({20, -10, 0});
  Steps(20);
  EXPECT_FALSE(sitter->GetComponent<RigidBody>()->IsSleeping());
  EXPECT_LT(sitter->transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, TeleportingADynamicBodyKeepsItsVelocity) {
  GameObject* box = Dynamic("Box", {0, 0, 0});
  auto* rb = box->GetComponent<RigidBody>();
  rb->useGravity = false;
  rb->setVelocity({0, 0, 3});
  Steps(10);
  box->transform().setPosition({100, 0, 0});
  Steps(10);
  EXPECT_NEAR(box->transform().position().x, 100.0f, 1e-4f);
  // Setting the position also put z back to 0, so just the 10 steps after it count: 3 x 0.2
  // seconds = 0.6. A result of 1.2 would mean that the earlier z had been kept.
  EXPECT_NEAR(box->transform().position().z, 0.6f, 1e-3f) << "moved on from where it was put";
  EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-4f);
}

TEST_F(PhysicsTest, FrozenRotationKeepsTheTransformRotation) {
  GameObject* a = Dynamic("A", {0, 0, 0});
  GameObject* b = Dynamic("B", {5, 0, 0});
  auto* ra = a->GetComponent<RigidBody>();
  auto* rb = b->GetComponent<RigidBody>();
  ra->useGravity = rb->useGravity = false;
  // A keeps the default, under which the angular velocity must not turn it at all. B is freed and
  // turns 1 radian per second for 25 steps, or half a second, which gives 0.5.
  rb->freezeRotation = false;
  ra->setAngularVelocity({0, 1, 0});
  rb->setAngularVelocity({0, 1, 0});
  Steps(25);
  EXPECT_EQ(a->transform().rotation(), Quat(1, 0, 0, 0));
  EXPECT_NEAR(glm::angle(b->transform().rotation()), 0.5f, 0.01f);
}

TEST_F(PhysicsTest, AKinematicBodyFollowsItsTransformAndIsNotMovedByPhysics) {
  GameObject* k = world.CreateObject("K");
  k->AddComponent<RigidBody>()->setKinematic(true);
  Box(k, {4, 1, 4});
  GameObject* box = Dynamic("Box", {0, 2, 0});
  Steps(60);
  // Compared exactly: the box that lands on the kinematic body must not push it down, not even
  // slightly.
  EXPECT_EQ(k->transform().position(), Vec3(0.0f));
  EXPECT_NEAR(box->transform().position().y, 1.0f, 0.03f);
  // Turned dynamic it falls; back to kinematic it stays where it is put.
  k->GetComponent<RigidBody>()->setKinematic(false);
  Steps(10);
  EXPECT_LT(k->transform().position().y, -0.1f);
  // The body has gathered speed in its short fall. Made kinematic again it must drop that motion,
  // or it would drift away from y = -20 in the ten steps below.
  k->GetComponent<RigidBody>()->setKinematic(true);
  k->transform().setPosition({0, -20, 0});
  Steps(10);
  EXPECT_EQ(k->transform().position(), Vec3(0, -20, 0));
}

// ---- layers -----------------------------------------------------------------------------

TEST_F(PhysicsTest, IgnoredLayerPairsDoNotCollide) {
  physics().IgnoreLayerCollision(1, 2);
  EXPECT_FALSE(physics().LayersCollide(1, 2));
  EXPECT_FALSE(physics().LayersCollide(2, 1));
  EXPECT_TRUE(physics().LayersCollide(1, 1));
  Static("Ground", {0, -0.5f, 0}, {10, 1, 10}, 2);
  GameObject* a = Dynamic("A", {0, 1, 0}, Vec3(1.0f), 1);
  GameObject* b = Dynamic("B", {3, 1, 0}, Vec3(1.0f), 3);
  Steps(60);
  EXPECT_LT(a->transform().position().y, -2.0f);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);

  // Changing an object's layer is seen at the next step.
  b->setLayer(1);
  // B is at rest on the ground when its layer changes, so an existing contact has to be given up,
  // and not merely a new one prevented.
  Steps(30);
  EXPECT_LT(b->transform().position().y, 0.0f);

  // And allowing the pair again.
  physics().IgnoreLayerCollision(1, 2, false);
  // A new box, since A and B have long since fallen below the ground and could not land on it any
  // more.
  GameObject* c = Dynamic("C", {-3, 1, 0}, Vec3(1.0f), 1);
  Steps(60);
  EXPECT_NEAR(c->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, LayersApplyToEachColliderOfABody) {
  physics().IgnoreLayerCollision(1, 2);
  // A kinematic segment with a floor on layer 2 and a bump on layer 3.
  GameObject* seg = world.CreateObject("Segment");
  seg->AddComponent<RigidBody>()->isKinematic = true;
  GameObject* floor = world.CreateObject("Floor", seg);
  floor->setLayer(2);
  floor->transform().setLocalPosition({0, -0.5f, 0});
  Box(floor, {10, 1, 10});
  GameObject* bump = world.CreateObject("Bump", seg);
  bump->setLayer(3);
  bump->transform().setLocalPosition({3, -0.5f, 0});
  Box(bump, {2, 1, 2});
  GameObject* a = Dynamic("A", {0, 1, 0}, Vec3(1.0f), 1);  // over the floor only: falls
  // The floor and the bump are equally high and both lie under B. It ignores the floor just as A
  // does, so what holds it up is the collider on layer 3 of the same body.
  GameObject* b = Dynamic("B", {3, 1, 0}, Vec3(1.0f), 1);  // over the bump: lands
  Steps(60);
  EXPECT_LT(a->transform().position().y, -2.0f);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);
  RaycastHit hit;
  // Ignored pairs concern collisions between bodies. A ray goes by its own mask and still finds
  // the floor on layer 2.
  ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, hit, kInfinity, 1u << 2));
  EXPECT_EQ(hit.gameObject(), floor);
  EXPECT_FALSE(physics().Raycast({0, 5, 0}, {0, -1, 0}, hit, kInfinity, 1u << 3));
}

// ---- the module as a whole ---------------------------------------------------------------

TEST_F(PhysicsTest, ComponentTypesAreReflected) {
  auto* box = TypeRegistry::Get().Find("BoxCollider");
  ASSERT_NE(box, nullptr);
  EXPECT_NE(box->FindField("size"), nullptr);
  EXPECT_NE(box->FindField("center"), nullptr);
  EXPECT_NE(box->FindField("isTrigger"), nullptr);
  auto* rb = TypeRegistry::Get().Find("RigidBody");
  ASSERT_NE(rb, nullptr);
  for (const char* f : {"mass", "isKinematic", "useGravity", "freezeRotation"})
    EXPECT_NE(rb->FindField(f), nullptr) << f;
  GameObject* g = world.CreateObject("G");
  g->AddComponentByName("BoxCollider");
  // The lookup by the name of the base type must find the derived component, and the count below
  // shows that a collider added by name enters the physics world like any other.
  EXPECT_NE(g->GetComponentByName("Collider"), nullptr);
  EXPECT_EQ(physics().colliderCount(), 1u);
}

// Builds and runs one fixed scene in a world of its own and returns the final positions in
// creation order. It takes no input and uses no random numbers or clock, so two calls can differ
// only through state or an order that leaks in from outside.
std::vector<Vec3> RunPile() {
  World w;
  RegisterPhysicsTypes();
  GameObject* ground = w.CreateObject("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 8; ++i) {
    GameObject* g = w.CreateObject("B");
    // The offsets and turns keep the boxes from lining up, so they strike at edges and knock each
    // other about. Small differences in the order of contacts would grow over the 200 steps
    // instead of cancelling out.
    g->transform().setPosition({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
    g->transform().setEulerAngles({0, 10.0f * i, 0});
    auto* rb = g->AddComponent<RigidBody>();
    rb->freezeRotation = i % 2 == 0;
    g->AddComponent<BoxCollider>();
    boxes.push_back(g);
  }
  for (int i = 0; i < 200; ++i) w.Step(0.02f);
  std::vector<Vec3> out;
  for (auto* g : boxes) out.push_back(g->transform().position());
  return out;
}

TEST_F(PhysicsTest, TheSameInputsGiveTheSameResults) {
  auto a = RunPile();
  auto b = RunPile();
  ASSERT_EQ(a.size(), b.size());
  // No tolerance: results that are merely close would already mean that something in the step
  // depends on more than its inputs.
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
}

TEST_F(PhysicsTest, AStepWithTwoHundredStaticCollidersIsCheap) {
  for (int i = 0; i < 200; ++i) {
    GameObject* g = world.CreateObject("S");
    g->transform().setPosition(
        {static_cast<float>(i % 20) * 3, -0.5f, static_cast<float>(i / 20) * 3});
    // The boxes are 3 wide and 3 apart in a grid of 20 by 10, so they join into one floor with its
    // top at y = 0, reaching from z = -1.5 to z = 28.5.
    Box(g, {3, 1, 3});
  }
  std::vector<GameObject*> bodies;
  for (int i = 0; i < 4; ++i) bodies.push_back(Dynamic("D", {i * 5.0f + 1, 2, 5}));
  Steps(50);  // settle
  auto& ph = physics();
  // The hero keeps moving, so not everything sleeps.
  auto* hero = bodies[0]->GetComponent<RigidBody>();
  const int n = 500;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) {
    // The vertical speed is passed on unchanged so that gravity and the floor still act. At 1 per
    // second for 500 steps the hero travels 10 along z, from 5 to about 15, and never leaves the
    // floor.
    hero->setVelocity({0, hero->velocity().y, 1});
    // Steps the physics directly instead of calling world.Step, so the time measured is that of
    // the physics alone.
    ph.FixedStep(0.02f);
  }
  double us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / n;
  RecordProperty("microsecondsPerStep", std::to_string(us));
  std::printf("[          ] physics step with 200 static colliders: %.1f us\n", us);
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
  // Builds with the address sanitizer or with assertions run several times slower, so they get a
  // wider limit, which still catches a step that has become far too expensive.
  EXPECT_LT(us, 2000.0);
#else
  EXPECT_LT(us, 300.0);  // loose: shared machines are noisy; the aim is well under 100 us
#endif
}

}  // namespace
}  // namespace tz
