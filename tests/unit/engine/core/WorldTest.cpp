// The frame loop, lifecycle hooks, timed calls, tasks, clones and reflection.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace tz {

// A component that records what the engine did to it.
class Probe : public Component {
  TZ_COMPONENT(Probe)
 public:
  int count = 0;
  float speed = 1.5f;
  std::string label = "probe";
  Vec3 offset{1, 2, 3};
  GameObject* target = nullptr;
  std::vector<std::string> log;

  void Awake() override { log.push_back("Awake"); }
  void OnEnable() override { log.push_back("OnEnable"); }
  void Start() override { log.push_back("Start"); }
  void FixedUpdate() override { ++fixedSteps; }
  void Update() override { ++updates; }
  void OnDisable() override { log.push_back("OnDisable"); }
  void OnDestroy() override {
    log.push_back("OnDestroy");
    ++destroyedCount;
  }
  static inline int destroyedCount = 0;
  void Tick() { ++count; }
  void Add(int n) { count += n; }
  int fixedSteps = 0;
  int updates = 0;
};

TZ_REFLECT(Probe) {
  t.Field("count", &Probe::count)
      .Field("speed", &Probe::speed)
      .Field("label", &Probe::label)
      .Field("offset", &Probe::offset)
      .Field("target", &Probe::target);
  t.Method("Tick", &Probe::Tick).Method("Add", &Probe::Add);
}

namespace {

// Registered up front so scene files can name it.
const bool kProbeRegistered = (Probe::StaticType(), true);

void Frames(World& w, int n, float dt = 0.02f) {
  for (int i = 0; i < n; ++i) w.Step(dt);
}

TEST(World, HooksRunInOrderAndFollowTheActiveFlag) {
  World w;
  GameObject* parent = w.CreateObject("Parent");
  GameObject* child = w.CreateObject("Child", parent);
  auto* p = child->AddComponent<Probe>();
  EXPECT_EQ(p->log, (std::vector<std::string>{"Awake", "OnEnable"}));
  Frames(w, 1);
  EXPECT_EQ(p->log.back(), "Start");
  EXPECT_EQ(p->updates, 1);
  EXPECT_EQ(p->fixedSteps, 1);

  parent->SetActive(false);  // switching off a parent switches off the subtree
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(p->log.back(), "OnDisable");
  Frames(w, 3);
  EXPECT_EQ(p->updates, 1);
  parent->SetActive(true);
  EXPECT_EQ(p->log.back(), "OnEnable");

  size_t before = w.liveObjectCount();
  w.Destroy(parent);  // released at the end of the frame, with OnDisable then OnDestroy
  EXPECT_EQ(w.liveObjectCount(), before);
  int destroyedBefore = Probe::destroyedCount;
  Frames(w, 1);
  EXPECT_EQ(Probe::destroyedCount, destroyedBefore + 1);
  EXPECT_EQ(w.Find("Parent"), nullptr);
  EXPECT_EQ(w.liveObjectCount(), before - 2);
}

// Writes its name into a shared frame log from Update and LateUpdate, and can act on
// another object during its Update.
class Orderly : public Component {
  TZ_COMPONENT(Orderly)
 public:
  std::vector<std::string>* out = nullptr;
  GameObject* switchOn = nullptr;    // switched on during this Update
  GameObject* destroyNow = nullptr;  // freed at once during this Update
  void Update() override {
    out->push_back(gameObject()->name());
    if (switchOn) std::exchange(switchOn, nullptr)->SetActive(true);
    if (destroyNow) world().DestroyImmediate(std::exchange(destroyNow, nullptr));
  }
  void LateUpdate() override { out->push_back(gameObject()->name() + ".late"); }
};
TZ_REFLECT(Orderly) {}

TEST(World, FramePassesFollowCreationOrderAsObjectsComeAndGo) {
  World w;
  std::vector<std::string> log;
  auto make = [&](const char* name) {
    GameObject* g = w.CreateObject(name);
    g->AddComponent<Orderly>()->out = &log;
    return g;
  };
  GameObject* a = make("A");
  GameObject* b = make("B");
  GameObject* c = make("C");
  GameObject* d = make("D");
  // Objects with no frame hooks at all, many of them, change nothing.
  for (int i = 0; i < 1000; ++i) w.CreateObject("Plain")->AddComponent<Probe>();
  Frames(w, 1);
  EXPECT_EQ(log,
            (std::vector<std::string>{"A", "B", "C", "D", "A.late", "B.late", "C.late", "D.late"}));

  // Switched off and on again, an object keeps its place in the order.
  b->SetActive(false);
  log.clear();
  Frames(w, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "C", "D", "A.late", "C.late", "D.late"}));
  b->SetActive(true);
  log.clear();
  Frames(w, 1);
  EXPECT_EQ(log,
            (std::vector<std::string>{"A", "B", "C", "D", "A.late", "B.late", "C.late", "D.late"}));

  // Off for a frame, then switched on during the Update pass: it joins from the LateUpdate
  // pass. Freed during the pass: it is not called again.
  c->SetActive(false);
  Frames(w, 1);
  a->GetComponent<Orderly>()->switchOn = c;
  b->GetComponent<Orderly>()->destroyNow = d;
  log.clear();
  Frames(w, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A.late", "B.late", "C.late"}));
  log.clear();
  Frames(w, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C", "A.late", "B.late", "C.late"}));
}

// Switched on again (queued to rejoin the passes) and freed before the next frame, with only
// it queued: the next frame merges nothing and runs the others as before.
TEST(World, AnObjectSwitchedOnAndFreedBeforeTheNextFrameIsSkipped) {
  World w;
  std::vector<std::string> log;
  for (const char* name : {"A", "B", "C"})
    w.CreateObject(name)->AddComponent<Orderly>()->out = &log;
  GameObject* b = w.Find("B");
  Frames(w, 1);
  b->SetActive(false);
  Frames(w, 1);
  b->SetActive(true);
  w.DestroyImmediate(b);
  log.clear();
  Frames(w, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "C", "A.late", "C.late"}));
}

TEST(World, AnObjectBuiltSwitchedOffWakesOnlyWhenSwitchedOn) {
  World w;
  GameObject* g = w.CreateObject("G");
  g->SetActive(false);
  auto* p = g->AddComponent<Probe>();
  EXPECT_TRUE(p->log.empty());
  g->SetActive(true);
  EXPECT_EQ(p->log, (std::vector<std::string>{"Awake", "OnEnable"}));
}

TEST(World, FixedStepsFollowTheClockAndStopAtTimeScaleZero) {
  World w;
  auto* p = w.CreateObject("G")->AddComponent<Probe>();
  Frames(w, 60, 1.0f / 60.0f);  // one second of frames: 50 fixed steps of 0.02 s
  EXPECT_EQ(p->fixedSteps, 50);
  w.clock().timeScale = 0.0f;
  Frames(w, 60, 1.0f / 60.0f);
  EXPECT_EQ(p->fixedSteps, 50);
  EXPECT_NEAR(w.clock().time(), 1.0f, 1e-5);
  EXPECT_NEAR(w.clock().unscaledTime(), 2.0f, 1e-4);
}

TEST(World, WatchedObjectsAreListedOnceAfterAChangeAndForgottenWhenDestroyed) {
  World w;
  GameObject* a = w.CreateObject("A");
  GameObject* b = w.CreateObject("B");
  GameObject* quiet = w.CreateObject("Quiet");
  a->setChangesWatched(true);
  b->setChangesWatched(true);
  std::vector<GameObject*> list;
  quiet->transform().setPosition({1, 0, 0});
  b->transform().setLocalScale({2, 2, 2});
  a->transform().setLocalPosition({1, 0, 0});
  b->transform().setPosition({0, 1, 0});
  w.TakeChangedObjects(list);
  EXPECT_EQ(list, (std::vector<GameObject*>{b, a}));
  w.TakeChangedObjects(list);
  EXPECT_TRUE(list.empty());
  // Re-parenting and a layer change count as changes; a destroyed object leaves the list.
  a->SetParent(quiet, true);
  b->setLayer(3);
  w.DestroyImmediate(a);
  w.TakeChangedObjects(list);
  EXPECT_EQ(list, (std::vector<GameObject*>{b}));
}

TEST(World, FindByNameFollowsRenamesDestroysAndTreeOrder) {
  World w;
  GameObject* a = w.CreateObject("A");
  GameObject* cam = w.CreateObject("Cam", a);
  EXPECT_EQ(w.Find("Cam"), cam);
  EXPECT_EQ(w.Find("Nobody"), nullptr);
  cam->setName("MainCamera");
  EXPECT_EQ(w.Find("Cam"), nullptr);
  EXPECT_EQ(w.Find("MainCamera"), cam);
  // Two of a name: the first in tree order, a root before any child.
  GameObject* b = w.CreateObject("B");
  GameObject* second = w.CreateObject("MainCamera", b);
  EXPECT_EQ(w.Find("MainCamera"), cam);
  GameObject* root = w.CreateObject("MainCamera");
  EXPECT_EQ(w.Find("MainCamera"), root);
  w.Destroy(root);  // gone at once for searches, released at the frame's end
  EXPECT_EQ(w.Find("MainCamera"), cam);
  w.Destroy(a);
  EXPECT_EQ(w.Find("MainCamera"), second);
  w.Step(0.02f);
  EXPECT_EQ(w.Find("MainCamera"), second);
  w.DestroyImmediate(b);
  EXPECT_EQ(w.Find("MainCamera"), nullptr);
}

TEST(World, TimedCallsByName) {
  World w;
  auto* p = w.CreateObject("G")->AddComponent<Probe>();
  p->Invoke("Tick", 0.1f);
  p->InvokeRepeating("Tick", 0.5f, 0.5f);
  p->Invoke("NoSuchMethod", 0.0f);  // logged and ignored
  EXPECT_TRUE(p->IsInvoking("Tick"));
  Frames(w, 5);  // 0.1 s
  EXPECT_EQ(p->count, 1);
  Frames(w, 45);  // 1.0 s: repeats at 0.5 and 1.0
  EXPECT_EQ(p->count, 3);
  p->CancelInvoke("Tick");
  Frames(w, 50);
  EXPECT_EQ(p->count, 3);

  p->InvokeRepeating("Tick", 0.0f, 0.1f);
  p->Invoke("Tick", 0.2f);
  p->CancelInvoke();  // all of them
  Frames(w, 20);
  EXPECT_EQ(p->count, 3);
  EXPECT_FALSE(p->IsInvoking("Tick"));
}

TEST(World, TimedCallsWaitWhileTheTimeScaleIsZeroAndDieWithTheirOwner) {
  World w;
  GameObject* g = w.CreateObject("G");
  auto* p = g->AddComponent<Probe>();
  p->Invoke("Tick", 0.1f);
  w.clock().timeScale = 0.0f;
  Frames(w, 50);
  EXPECT_EQ(p->count, 0);
  w.clock().timeScale = 1.0f;
  Frames(w, 5);
  EXPECT_EQ(p->count, 1);

  p->InvokeRepeating("Tick", 0.1f, 0.1f);
  w.Destroy(g);
  Frames(w, 20);  // the owner is gone: the call does nothing and is dropped
  EXPECT_EQ(w.Find("G"), nullptr);
}

Task CountTo(World& w, int* out) {
  *out = 1;
  co_await WaitForSeconds(w, 0.1f);
  *out = 2;
  co_await WaitUntil([out] { return *out >= 10; });
  *out = 11;
}

Task Parent(World& w, int* a, int* b) {
  *b = 1;
  co_await CountTo(w, a);  // a child task: the parent resumes when it ends
  *b = 2;
}

TEST(World, TasksWaitForTimeAndConditionsAndStopWithTheirOwner) {
  World w;
  auto* p = w.CreateObject("G")->AddComponent<Probe>();
  int a = 0;
  w.StartTask(p, CountTo(w, &a));
  EXPECT_EQ(a, 1);  // runs at once up to its first wait
  Frames(w, 4);
  EXPECT_EQ(a, 1);
  Frames(w, 2);
  EXPECT_EQ(a, 2);
  w.clock().timeScale = 0.0f;  // waits on game time stop; conditions still get checked
  a = 10;
  Frames(w, 1);
  EXPECT_EQ(a, 11);
  EXPECT_EQ(w.taskCount(), 0u);

  int c = 0, d = 0;
  w.clock().timeScale = 1.0f;
  w.StartTask(p, Parent(w, &c, &d));
  EXPECT_EQ(d, 1);
  Frames(w, 6);
  EXPECT_EQ(c, 2);
  c = 10;
  Frames(w, 1);
  EXPECT_EQ(c, 11);
  EXPECT_EQ(d, 2);

  int e = 0;
  w.StartTask(p, CountTo(w, &e));
  p->gameObject()->SetActive(false);  // a switched-off owner drops its tasks
  Frames(w, 10);
  EXPECT_EQ(e, 1);
  EXPECT_EQ(w.taskCount(), 0u);
}

TEST(World, CloneCopiesComponentsAndRemapsInnerReferences) {
  World w;
  GameObject* outside = w.CreateObject("Outside");
  GameObject* tmpl = w.CreateObject("Template");
  GameObject* inner = w.CreateObject("Inner", tmpl);
  inner->transform().setLocalPosition({1, 2, 3});
  inner->setLayer(w.LayerFromName("Pickups"));
  auto* a = tmpl->AddComponent<Probe>();
  a->speed = 9.0f;
  a->target = inner;
  auto* b = inner->AddComponent<Probe>();
  b->target = outside;
  tmpl->SetActive(false);
  a->log.clear();

  GameObject* copy = w.Clone(tmpl);
  ASSERT_NE(copy, tmpl);
  EXPECT_FALSE(copy->activeSelf());
  copy->SetActive(true);
  auto* ca = copy->GetComponent<Probe>();
  GameObject* cinner = copy->FindChild("Inner");
  ASSERT_TRUE(ca && cinner);
  EXPECT_EQ(ca->speed, 9.0f);
  EXPECT_EQ(ca->target, cinner);                              // points into the copy
  EXPECT_EQ(cinner->GetComponent<Probe>()->target, outside);  // outside stays outside
  EXPECT_EQ(cinner->transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(w.LayerName(cinner->layer()), "Pickups");
  EXPECT_EQ(ca->log, (std::vector<std::string>{"Awake", "OnEnable"}));
}

TEST(World, ARemovedComponentGoesAtFrameEndAndItsObjectStays) {
  World w;
  GameObject* g = w.CreateObject("Coin");
  auto* keep = g->AddComponent<Probe>();
  auto* gone = g->AddComponent<Probe>();
  gone->label = "gone";
  gone->Invoke("Tick", 0.1f);
  Probe::destroyedCount = 0;
  Frames(w, 1);
  w.DestroyComponent(gone);
  // At once: switched off, no longer found, no more steps or timed calls.
  EXPECT_EQ(gone->log.back(), "OnDisable");
  EXPECT_EQ(g->GetComponent<Probe>(), keep);
  EXPECT_EQ(Probe::destroyedCount, 0);
  w.Step(0.02f);  // the frame's end releases it
  EXPECT_EQ(Probe::destroyedCount, 1);
  EXPECT_EQ(g->components().size(), 1u);
  Frames(w, 10);
  EXPECT_EQ(keep->count, 0);
  EXPECT_FALSE(g->destroyed());
  // Removing a component of an object destroyed in the same frame releases it once.
  auto* again = g->AddComponent<Probe>();
  w.DestroyComponent(again);
  w.Destroy(g);
  w.Step(0.02f);
  EXPECT_EQ(Probe::destroyedCount, 3);
}

TEST(World, FindChildIsDepthFirstAndExact) {
  World w;
  GameObject* root = w.CreateObject("Root");
  GameObject* a = w.CreateObject("A", root);
  GameObject* deep = w.CreateObject("X", a);
  w.CreateObject("X", root);  // a later sibling with the same name
  EXPECT_EQ(root->FindChild("X"), deep);
  EXPECT_EQ(root->FindChild("x"), nullptr);
  EXPECT_EQ(root->FindPath("A/X"), deep);
  EXPECT_EQ(w.Find("Root/A/X"), deep);
}

// A type whose instances the world lists, to check their tree order against a walk.
class Listed : public Component {
  TZ_COMPONENT(Listed)
};
TZ_REFLECT(Listed) { t.ListInstances(); }

// The world's tree order of a listed type stays that of a walk from the roots while objects
// are made, moved to other parents, destroyed and given components, whether or not the order
// was asked for in between (it is worked out again only when a change can alter it).
TEST(World, ListedInstancesKeepTheOrderOfATreeWalkThroughChanges) {
  World w;
  auto walk = [&] {
    std::vector<Listed*> out;
    for (GameObject* r : w.roots())
      if (!r->destroyed()) r->GetComponentsInChildren<Listed>(out, true);
    return out;
  };
  GameObject* a = w.CreateObject("A");
  GameObject* b = w.CreateObject("B");
  GameObject* a1 = w.CreateObject("A1", a);
  GameObject* a2 = w.CreateObject("A2", a);
  GameObject* b1 = w.CreateObject("B1", b);
  for (GameObject* g : {b1, a2, a1, b}) g->AddComponent<Listed>();
  GameObject* plain = w.CreateObject("Plain", b);  // nothing listed in its subtree
  GameObject* late = nullptr;
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"first look", [] {}},
      {"a listed subtree moves before another", [&] { a1->SetParent(b, true); }},
      {"an unlisted object moves", [&] { plain->SetParent(a1, true); }},
      {"a listed object moves under an unlisted one", [&] { b1->SetParent(plain, false); }},
      {"a new object under an early parent",
       [&] { (late = w.CreateObject("Late", a))->AddComponent<Listed>(); }},
      {"a second listed component on an object", [&] { a2->AddComponent<Listed>(); }},
      {"an object destroyed",
       [&] {
         w.Destroy(a2);
         w.Step(0.02f);
       }},
      {"a subtree moves to the roots", [&] { b->SetParent(nullptr, true); }},
      {"a component destroyed",
       [&] {
         w.DestroyComponent(late->GetComponent<Listed>());
         w.Step(0.02f);
       }},
  };
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_EQ(w.InstancesInTreeOrder<Listed>(), walk()) << what;
  }
  // Changes that pile up between two looks.
  b1->SetParent(a, true);
  w.CreateObject("Later", b)->AddComponent<Listed>();
  a1->SetParent(nullptr, true);
  EXPECT_EQ(w.InstancesInTreeOrder<Listed>(), walk());
}

TEST(Transform, ParentingKeepsWorldPlacementAndEulerRoundTrips) {
  World w;
  GameObject* p = w.CreateObject("P");
  p->transform().setLocalPosition({10, 0, 0});
  p->transform().setLocalEulerAngles({0, 90, 0});
  p->transform().setLocalScale({2, 2, 2});
  GameObject* c = w.CreateObject("C");
  c->transform().setPosition({10, 0, 5});
  c->SetParent(p, true);
  EXPECT_NEAR(glm::distance(c->transform().position(), Vec3(10, 0, 5)), 0.0f, 1e-4);
  EXPECT_NEAR(glm::distance(c->transform().localPosition(), Vec3(-2.5f, 0, 0)), 0.0f, 1e-4);

  for (Vec3 e : {Vec3(30, 45, 60), Vec3(0, 270, 0), Vec3(350, 10, 180)}) {
    Vec3 back = EulerFromQuat(QuatFromEuler(e));
    EXPECT_NEAR(glm::length(glm::vec3(QuatFromEuler(back) * Vec3(1, 2, 3)) -
                            glm::vec3(QuatFromEuler(e) * Vec3(1, 2, 3))),
                0.0f, 1e-4);
  }
  EXPECT_NEAR(EulerFromQuat(QuatFromEuler({0, 0, 180})).z, 180.0f, 1e-3);
}

// A kept world matrix is the product worked out afresh, bit for bit, after every kind of change
// in its chain: a parent moved, turned or grown, a re-parenting (and back), the object's own
// move, a parent's parent taken away.
TEST(Transform, KeptWorldMatricesFollowEveryChangeInTheirChain) {
  World w;
  GameObject* root = w.CreateObject("Root");
  GameObject* mid = w.CreateObject("Mid", root);
  GameObject* leaf = w.CreateObject("Leaf", mid);
  GameObject* other = w.CreateObject("Other");
  GameObject* sibling = w.CreateObject("Sibling", mid);
  root->transform().setLocalPosition({1, 2, 3});
  mid->transform().setLocalEulerAngles({10, 20, 30});
  leaf->transform().setLocalPosition({0.5f, -1, 2});
  other->transform().setLocalPosition({-4, 0, 9});
  auto fresh = [](const GameObject* g) {
    Mat4 m = g->transform().localMatrix();
    for (const GameObject* p = g->parent(); p; p = p->parent())
      m = p->transform().localMatrix() * m;
    return m;
  };
  auto expectFresh = [&](const char* after) {
    SCOPED_TRACE(after);
    for (int i = 0; i < 2; ++i) {  // worked out, then kept
      EXPECT_EQ(leaf->transform().localToWorldMatrix(), fresh(leaf));
      EXPECT_EQ(sibling->transform().localToWorldMatrix(), fresh(sibling));
      EXPECT_EQ(leaf->transform().position(),
                Vec3(fresh(leaf->parent()) * Vec4(leaf->transform().localPosition(), 1.0f)));
    }
  };
  expectFresh("the first look");
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"the root moves",
       [&] {
         root->transform().setPosition({7, 0, -2});
       }},
      {"the parent turns",
       [&] {
         mid->transform().setLocalEulerAngles({0, 90, 0});
       }},
      {"the root grows",
       [&] {
         root->transform().setLocalScale({2, 1, 3});
       }},
      {"the leaf moves",
       [&] {
         leaf->transform().Translate({0, 1, 0});
       }},
      {"a sibling moves",
       [&] {
         sibling->transform().setLocalPosition({3, 3, 3});
       }},
      {"re-parented, placement kept", [&] { leaf->SetParent(other, true); }},
      {"the new parent moves",
       [&] {
         other->transform().setLocalPosition({0, 5, 0});
       }},
      {"back under the old one", [&] { leaf->SetParent(mid, false); }},
      {"the parent leaves its parent", [&] { mid->SetParent(nullptr, false); }},
      {"the old root is destroyed", [&] { w.DestroyImmediate(root); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    expectFresh(what);
  }
}

namespace {

// A second base after Component: its part lies elsewhere in the object.
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};

class TaggedProbe : public Component, public Tagged {
  TZ_COMPONENT(TaggedProbe)
};
TZ_REFLECT(TaggedProbe) {}

}  // namespace

// GetComponent learns each type's answer once; the answers stay those of dynamic_cast, for a
// second base too, and follow components that come and go.
TEST(World, GetComponentAnswersAsDynamicCastForEveryType) {
  World w;
  GameObject* a = w.CreateObject("A");
  GameObject* b = w.CreateObject("B");
  auto* probe = a->AddComponent<Probe>();
  auto* tagged = b->AddComponent<TaggedProbe>();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a->GetComponent<Probe>(), probe);
    EXPECT_EQ(a->GetComponent<TaggedProbe>(), nullptr);
    EXPECT_EQ(a->GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(b->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(b->GetComponent<TaggedProbe>(), tagged);
    Tagged* t = b->GetComponent<Tagged>();
    EXPECT_EQ(t, dynamic_cast<Tagged*>(static_cast<Component*>(tagged)));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tag, 7);
    EXPECT_EQ(b->GetComponent<Component>(), tagged);
  }
  auto* later = b->AddComponent<Probe>();
  EXPECT_EQ(b->GetComponent<Probe>(), later);
  w.DestroyComponent(tagged);
  EXPECT_EQ(b->GetComponent<Tagged>(), nullptr);  // a component being removed is not found
  std::vector<Probe*> all;
  w.roots().front()->GetComponentsInChildren(all);
  EXPECT_EQ(all, std::vector<Probe*>{probe});
}

TEST(Reflection, FieldsAndMethodsByName) {
  World w;
  auto* p = w.CreateObject("G")->AddComponent<Probe>();
  const TypeInfo* t = TypeRegistry::Get().Find("Probe");
  ASSERT_EQ(t, p->type());
  struct Case {
    const char* field;
    Json value;
  };
  for (const Case& c : {Case{"count", 7}, Case{"speed", 2.5}, Case{"label", "hello"},
                        Case{"offset", Json::array({4.0, 5.0, 6.0})}}) {
    const FieldInfo* f = t->FindField(c.field);
    ASSERT_NE(f, nullptr) << c.field;
    EXPECT_TRUE(f->set(*p, c.value)) << c.field;
    EXPECT_EQ(f->get(*p), c.value) << c.field;
  }
  EXPECT_FALSE(t->FindField("speed")->set(*p, "fast"));  // a text does not fit a number
  EXPECT_FALSE(t->FindField("offset")->set(*p, Json::array({1, 2})));
  t->FindMethod("Add")->call(*p, Json::array({5}));
  EXPECT_EQ(p->count, 12);
}

// A component whose state sits in plain base structs (two of them, so the second one's fields
// are at an offset inside the component), reflected by the fields' own names.
struct LaneBits {
  int lane = 0;
  bool moving = false;
};
struct JumpBits {
  float height = 1.0f;
  GameObject* landing = nullptr;
};
class Parted : public Component, public LaneBits, public JumpBits {
  TZ_COMPONENT(Parted)
 public:
  int own = 3;
};
TZ_REFLECT(Parted) {
  t.Field("lane", &Parted::lane)
      .Field("own", &Parted::own)
      .Field("height", &Parted::height)
      .Field("landing", &Parted::landing)
      .Field("moving", &Parted::moving);
}

TEST(Reflection, FieldsOfBaseStructsReadAndWriteTheComponentsOwnState) {
  World w;
  GameObject* g = w.CreateObject("G");
  auto* p = g->AddComponent<Parted>();
  const TypeInfo& t = Parted::StaticType();
  std::vector<std::string> names;
  for (const FieldInfo* f : t.AllFields()) names.push_back(f->name);
  EXPECT_EQ(names, (std::vector<std::string>{"lane", "own", "height", "landing", "moving"}));
  EXPECT_TRUE(t.FindField("lane")->set(*p, 2));
  EXPECT_TRUE(t.FindField("height")->set(*p, 7.5));
  EXPECT_TRUE(t.FindField("moving")->set(*p, true));
  t.FindField("landing")->setObject(*p, g);
  EXPECT_EQ(p->lane, 2);
  EXPECT_EQ(p->height, 7.5f);
  EXPECT_TRUE(p->moving);
  EXPECT_EQ(p->landing, g);
  EXPECT_EQ(p->own, 3) << "the component's own field is untouched";
  p->own = 9;
  EXPECT_EQ(t.FindField("own")->get(*p), 9);
  EXPECT_EQ(t.FindField("height")->get(*p), 7.5);
}

TEST(SceneLoader, BuildsObjectsSetsFieldsAndResolvesReferences) {
  World w;
  SceneLoader loader(TZ_TEST_FIXTURE_DIR);
  ASSERT_TRUE(loader.LoadScene(w, "core_sample")) << loader.ErrorText();
  GameObject* a = w.Find("A");
  ASSERT_NE(a, nullptr);
  auto* p = a->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(p->label, "from file");
  EXPECT_EQ(p->target, w.Find("A/Child"));
  EXPECT_EQ(w.LayerName(a->layer()), "Special");
  EXPECT_NEAR(a->transform().position().x, 4.0f, 1e-6);

  World w2;
  SceneLoader bad(TZ_TEST_FIXTURE_DIR);
  EXPECT_FALSE(bad.LoadScene(w2, "core_bad"));
  std::string errs = bad.ErrorText();
  EXPECT_NE(errs.find("unknown field"), std::string::npos) << errs;
  EXPECT_NE(errs.find("unknown component type"), std::string::npos) << errs;
  EXPECT_NE(errs.find("nothing at"), std::string::npos) << errs;
  EXPECT_FALSE(bad.LoadScene(w2, "does_not_exist"));
}

TEST(SceneLoader, AFieldValueCanComeFromAnIncludedFile) {
  World w;
  SceneLoader loader(TZ_TEST_FIXTURE_DIR);
  ASSERT_TRUE(loader.LoadScene(w, "core_include")) << loader.ErrorText();
  auto* p = w.Find("A")->GetComponent<Probe>();
  EXPECT_EQ(p->label, "from an included file");
  EXPECT_EQ(p->count, 2);

  // Paths that leave the content folder, missing files and non-text paths are errors, and
  // the field keeps its value.
  World w2;
  SceneLoader bad(TZ_TEST_FIXTURE_DIR);
  EXPECT_FALSE(bad.LoadScene(w2, "core_include_bad"));
  std::string errs = bad.ErrorText();
  EXPECT_EQ(std::count(errs.begin(), errs.end(), '\n'), 4) << errs;
  EXPECT_NE(errs.find("leaves the content folder"), std::string::npos) << errs;
  EXPECT_NE(errs.find("cannot be read"), std::string::npos) << errs;
  for (const char* name : {"A", "B", "C", "D"})
    EXPECT_EQ(w2.Find(name)->GetComponent<Probe>()->label, "probe") << name;
}

TEST(Random, RangesFollowTheirConventionsAndRepeatWithTheSeed) {
  Random a(42), b(42);
  bool sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    int v = a.Range(0, 3);
    EXPECT_EQ(v, b.Range(0, 3));
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);  // whole numbers: the upper bound is excluded
    float f = a.Range(1.0f, 2.0f);
    b.Range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
    sawMax |= v == 2;
  }
  EXPECT_TRUE(sawMax);
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 2), 5);
}

TEST(World, DestroyAfterADelayUsesGameTimeAndSparesANewObjectInTheSamePlace) {
  World w;
  GameObject* popup = w.CreateObject("Popup");
  w.CreateObject("Child", popup);
  w.Destroy(popup, 1.0f);
  Frames(w, 49);  // 0.98 s
  EXPECT_EQ(w.Find("Popup"), popup);
  w.clock().timeScale = 0.0f;  // paused: game time stands still
  Frames(w, 100);
  EXPECT_EQ(w.Find("Popup"), popup);
  w.clock().timeScale = 1.0f;
  Frames(w, 1);  // 1.0 s of game time
  EXPECT_EQ(w.Find("Popup"), nullptr);
  EXPECT_EQ(w.Find("Child"), nullptr);

  // Destroyed early, and its memory reused by new objects: none of them goes in its place.
  size_t before = w.liveObjectCount();
  GameObject* early = w.CreateObject("Early");
  w.Destroy(early, 0.5f);
  w.DestroyImmediate(early);
  std::vector<GameObject*> fresh;
  for (int i = 0; i < 20; ++i) fresh.push_back(w.CreateObject("Fresh"));
  Frames(w, 50);
  EXPECT_EQ(w.liveObjectCount(), before + 20);
}

}  // namespace
}  // namespace tz
