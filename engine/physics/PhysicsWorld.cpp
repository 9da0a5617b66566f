// The physics world on Bullet. See Physics.h for the game-facing side and README.md for
// how colliders map onto Bullet objects.
//
// Every registered BoxCollider has a record with its own box shape. A collider without a
// body is a lone collision object (static, or a trigger). The solid colliders of a body are
// the children of its rigid body's compound shape; its trigger colliders are the children
// of a second compound that follows the body and never responds. Membership and structure
// are resolved lazily, at the next step or query; transforms are compared with what was
// last given to Bullet and only the changed ones are written.
//
// A sync re-reads only what may have changed: every record watches the objects its
// placement is composed from (a body: its object and all ancestors; a collider: its object
// and the ancestors below its body), and the world lists the watched objects whose
// transform, parent or layer changed (World::TakeChangedObjects). Bodies are few and their
// settings are plain fields, so every body's settings are compared at every sync; the
// colliders' size, centre and trigger flag at every step (and at once after Refresh).
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsRecords.h"

namespace tz {

using namespace physics_records;

namespace {

// A pair starts touching when a contact point is this close, and keeps touching while one
// is within the looser distance, so that resting contacts do not flicker.
constexpr float kEnterSlop = 0.01f;
constexpr float kStaySlop = 0.03f;
constexpr float kLongRay = 1e5f;
constexpr float kMinHalfExtent = 5e-5f;

// Composes the local transforms of `g` and its ancestors below `stop` (all of them when
// stop is null), and hashes the chain of objects so that a re-parenting shows. False when
// `stop` is not an ancestor.
bool Chain(const GameObject* g, const GameObject* stop, TRS& out, uint64_t& hash) {
  TRS acc;
  uint64_t h = 1469598103934665603ull;
  bool first = true;
  for (const GameObject* o = g; o; o = o->parent()) {
    if (o == stop) {
      out = acc;
      hash = h;
      return true;
    }
    h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(o))) * 1099511628211ull;
    const Transform& t = o->transform();
    if (first) {
      acc.p = t.localPosition();
      acc.r = t.localRotation();
      acc.s = t.localScale();
      first = false;
    } else {
      Vec3 ls = t.localScale();
      Quat lr = t.localRotation();
      acc.p = t.localPosition() + lr * (ls * acc.p);
      acc.r = lr * acc.r;
      acc.s = ls * acc.s;
    }
  }
  out = acc;
  hash = h;
  return stop == nullptr;
}

Part* PartOf(const btCollisionObject* o) { return static_cast<Part*>(o->getUserPointer()); }

// Whether the ray from o along d (unit length) within maxD may meet the box mn-mx: a slab
// test against the box grown by kRaySlack on every side, so that it never says no to a box
// the exact test in another frame says yes to.
constexpr float kRaySlack = 0.01f;
bool RayMayMeet(const btVector3& o, const btVector3& d, float maxD, const btVector3& mn,
                const btVector3& mx) {
  float lo = -kRaySlack, hi = maxD + kRaySlack;
  for (int k = 0; k < 3; ++k) {
    float a = mn[k] - kRaySlack, b = mx[k] + kRaySlack;
    if (std::fabs(d[k]) < 1e-12f) {
      if (o[k] < a || o[k] > b) return false;
      continue;
    }
    float t1 = (a - o[k]) / d[k], t2 = (b - o[k]) / d[k];
    if (t1 > t2) std::swap(t1, t2);
    lo = std::max(lo, t1);
    hi = std::min(hi, t2);
    if (lo > hi) return false;
  }
  return true;
}

ColRec* ColAt(const Part* p, int index) {
  if (!p) return nullptr;
  if (!p->compound) return p->cols.empty() ? nullptr : p->cols[0];
  return index >= 0 && index < static_cast<int>(p->cols.size()) ? p->cols[index] : nullptr;
}

bool ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b);

// Broadphase pairs: layers, never a body with itself, and solid pairs only when one side
// is dynamic (static and kinematic solids never need contacts between themselves).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    const Part* pa = PartOf(static_cast<btCollisionObject*>(a->m_clientObject));
    const Part* pb = PartOf(static_cast<btCollisionObject*>(b->m_clientObject));
    if (!pa || !pb) return true;
    if (pa->body && pa->body == pb->body) return false;
    if (pa->kind == Kind::Trigger || pb->kind == Kind::Trigger) return true;
    return pa->kind == Kind::Dynamic || pb->kind == Kind::Dynamic;
  }
};

// A pair of touching colliders seen after a step (lo has the smaller sequence number).
struct PairState {
  uint64_t lo = 0, hi = 0;
  ColRec* a = nullptr;
  ColRec* b = nullptr;
  bool trigger = false;
};

struct Touch {
  uint64_t lo, hi;
  ColRec* a;
  ColRec* b;
  Vec3 point;
  Vec3 normal;  // from b to a
  float distance;
  uint32_t order;
};

enum class EventType : uint8_t { Exit, Enter, Trigger };

struct Event {
  EventType type;
  BoxCollider* a;
  BoxCollider* b;
  std::weak_ptr<void> la, lb;
  size_t first = 0, count = 0;  // contact points in Impl::eventPoints
};

struct EventPoint {
  Vec3 point;
  Vec3 normal;  // from b to a
};

// One ray's search for its closest box: an exact ray/box slab test per collider of the
// collision objects it is shown. In a compound each box is first held against its bounding
// box in the compound's frame (Bullet keeps those in the compound's child tree), grown by a
// slack far above any rounding of the change of frame: only the boxes the ray may meet get
// the exact test in world space, and the answer is the one the exact test alone gives. The
// closest box wins, the first registered of equally close ones: the order the objects come
// in changes nothing.
struct RayProbe {
  const PhysicsWorld::Impl* impl = nullptr;
  Vec3 o{0.0f}, d{0.0f};
  float maxD = 0;
  uint32_t mask = 0;
  bool triggers = false;
  const ColRec* best = nullptr;
  float bestT = 0;
  Vec3 bestN{0.0f};

  void Test(const btBroadphaseProxy* proxy);
  bool Result(RaycastHit& hit) const;
};

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(World& w) : world(w) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dw = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                   config.get());
    dw->getPairCache()->setOverlapFilterCallback(&filter);
    dw->setForceUpdateAllAabbs(false);  // static boxes are updated here when they move
    dw->setGravity(ToBt(gravity));
    for (auto& m : allowed) m = kAllLayers;
    // Layers per collider inside compounds (the filter reads the shapes' records).
    gCompoundChildShapePairCallback = &ChildPairFilter;
    gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
  }

  ~Impl() {
    // Whatever the world's teardown order, components are not touched here (they may be
    // gone already): only Bullet objects and our records.
    for (ColRec* r : cols)
      if (r->part && !r->part->compound) DeletePart(r->part);
    for (BodyRec* b : bodies) DeleteBody(b);
    for (ColRec* r : cols) {
      delete r->shape;
      delete r;
    }
  }

  World& world;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dw;
  PairFilter filter;

  Vec3 gravity{0.0f, -9.81f, 0.0f};
  uint32_t allowed[32];
  std::vector<ColRec*> cols;
  std::vector<BodyRec*> bodies;
  std::unordered_map<const GameObject*, BodyRec*> bodyAt;
  std::vector<Part*> dirty;
  std::unordered_map<const GameObject*, std::vector<Watcher>> watchers;
  std::vector<ColRec*> dirtyCols;  // colliders to read again at the next sync
  std::vector<GameObject*> changed;
  double querySeconds = 0.0;
  bool stepping = false;
  std::vector<RayProbe> probes;  // RaycastEach's rays
  std::vector<const btBroadphaseProxy*> probeProxies;
  int batchDepth = 0;        // live QueryBatch scopes
  bool batchSynced = false;  // a query of the current batch has synced

  // The sync before a query: once per batch inside one.
  void QuerySync() {
    if (batchDepth > 0) {
      if (batchSynced) return;
      batchSynced = true;
    }
    Sync();
  }
  uint64_t nextSeq = 1;
  bool membershipDirty = false;
  bool filtersDirty = false;
  bool gravityDirty = false;

  std::vector<btVector3> movedStatic;  // min/max pairs of static boxes moved this sync
  std::vector<Touch> touches;
  std::vector<PairState> prev, cur;
  std::vector<Event> events;
  std::vector<EventPoint> eventPoints;

  bool Collide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (allowed[a] >> b) & 1u;
  }

  // ---- parts ---------------------------------------------------------------------------

  void Queue(Part* p) {
    if (!p->queued) {
      p->queued = true;
      dirty.push_back(p);
    }
  }
  void Unqueue(Part* p) {
    if (p->queued) {
      dirty.erase(std::remove(dirty.begin(), dirty.end(), p), dirty.end());
      p->queued = false;
    }
  }
  void MarkStruct(Part* p) {
    p->structDirty = true;
    Queue(p);
  }
  void MarkAabb(Part* p) {
    p->aabbDirty = true;
    Queue(p);
  }
  void MarkCompound(Part* p) {
    p->compoundDirty = true;
    p->aabbDirty = true;
    Queue(p);
  }

  void RemoveFromWorld(Part* p) {
    if (p->inWorld) {
      dw->removeCollisionObject(p->obj);
      p->inWorld = false;
    }
  }

  void DeletePart(Part* p) {
    Unqueue(p);
    RemoveFromWorld(p);
    delete p->obj;
    delete p->compound;
    delete p;
  }

  // A collision object for a collider without a body (Static or Trigger), or for a body's
  // triggers.
  Part* NewLonePart(bool trigger, btCollisionShape* shape) {
    Part* p = new Part();
    p->kind = trigger ? Kind::Trigger : Kind::Static;
    p->obj = new btCollisionObject();
    p->obj->setCollisionShape(shape);
    p->obj->setUserPointer(p);
    if (trigger) {
      // Always awake, so that it meets static and sleeping colliders too.
      p->obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
      p->obj->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      p->obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      p->obj->forceActivationState(ISLAND_SLEEPING);
    }
    return p;
  }

  Part* TriggerPart(BodyRec* b) {
    if (!b->triggers) {
      auto* compound = new btCompoundShape(true, 4);
      Part* p = NewLonePart(true, compound);
      p->compound = compound;
      p->body = b;
      p->obj->setWorldTransform(b->bt->getWorldTransform());
      b->triggers.reset(p);
    }
    return b->triggers.get();
  }

  void Attach(ColRec* r, BodyRec* b) {
    r->body = b;
    r->placed = false;
    if (!b) {
      Part* p = NewLonePart(r->trigger, r->shape);
      p->cols.push_back(r);
      r->part = p;
      r->child = -1;
      MarkStruct(p);
      return;
    }
    Part* p = r->trigger ? TriggerPart(b) : &b->main;
    r->child = static_cast<int>(p->cols.size());
    p->cols.push_back(r);
    p->compound->addChildShape(btTransform::getIdentity(), r->shape);
    r->part = p;
    MarkStruct(p);
    MarkCompound(p);
  }

  void Detach(ColRec* r) {
    Part* p = r->part;
    r->part = nullptr;
    r->body = nullptr;
    r->placed = false;
    if (!p) return;
    if (!p->compound) {
      DeletePart(p);
    } else {
      int i = r->child;
      int last = static_cast<int>(p->cols.size()) - 1;
      p->compound->removeChildShapeByIndex(i);  // moves the last child into i
      if (i != last) {
        p->cols[i] = p->cols[last];
        p->cols[i]->child = i;
      }
      p->cols.pop_back();
      MarkStruct(p);
      MarkCompound(p);
    }
    r->child = -1;
  }

  BodyRec* FindBody(const GameObject* g) const {
    if (bodyAt.empty()) return nullptr;
    for (; g; g = g->parent()) {
      auto it = bodyAt.find(g);
      if (it != bodyAt.end()) return it->second;
    }
    return nullptr;
  }

  // ---- change tracking -------------------------------------------------------------------

  void MarkDirty(ColRec* r) {
    if (!r->watch.dirty) {
      r->watch.dirty = true;
      dirtyCols.push_back(r);
    }
  }

  void Unwatch(Watching& w, Watcher who) {
    for (GameObject* o : w.objects) {
      // Only the table is touched: an object left behind by a re-parenting may be gone.
      auto it = watchers.find(o);
      if (it == watchers.end()) continue;
      auto& list = it->second;
      auto at = std::find(list.begin(), list.end(), who);
      if (at != list.end()) {
        *at = list.back();
        list.pop_back();
      }
      if (list.empty()) watchers.erase(it);
    }
    w.objects.clear();
    w.listed = false;
  }

  // Watches `g` and its ancestors below `stop` (g itself always: its layer counts).
  void Rewatch(Watching& w, Watcher who, GameObject* g, const GameObject* stop, uint64_t key) {
    Unwatch(w, who);
    for (GameObject* o = g; o && (o != stop || o == g); o = o->parent()) {
      w.objects.push_back(o);
      watchers[o].push_back(who);
      o->setChangesWatched(true);
      if (o == stop) break;
    }
    w.key = key;
    w.stop = stop;
    w.listed = true;
  }

  // The records that watch an object the game changed are read again at this sync.
  void TakeChanges() {
    world.TakeChangedObjects(changed);
    for (GameObject* o : changed) {
      auto it = watchers.find(o);
      if (it == watchers.end()) {
        o->setChangesWatched(false);  // its watchers left
        continue;
      }
      for (const Watcher& w : it->second) {
        if (w.col) MarkDirty(w.col);
        if (w.body) w.body->watch.dirty = true;
      }
    }
    changed.clear();
  }

  // Size, centre and trigger flag are plain fields: compared once a step.
  void CheckColliderSettings() {
    for (ColRec* r : cols) {
      const BoxCollider* c = r->c;
      if (c->size != r->size || c->center != r->center || c->isTrigger != r->trigger) MarkDirty(r);
    }
  }

  // ---- bodies ----------------------------------------------------------------------------

  void ApplyKind(BodyRec* b) {
    btRigidBody* bt = b->bt;
    int flags = bt->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b->kinematic) {
      bt->setMassProps(0.0f, btVector3(0, 0, 0));
      bt->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      bt->forceActivationState(DISABLE_DEACTIVATION);
      b->main.kind = Kind::Kinematic;
    } else {
      bt->setMassProps(b->mass, btVector3(0, 0, 0));  // inertia: when the shape is known
      bt->setCollisionFlags(flags);
      bt->forceActivationState(b->rb->sleeping_ ? ISLAND_SLEEPING : ACTIVE_TAG);
      b->main.kind = Kind::Dynamic;
    }
    bt->updateInertiaTensor();
  }

  void ApplyGravity(BodyRec* b) {
    btRigidBody* bt = b->bt;
    if (b->useGravity) {
      bt->setFlags(bt->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      bt->setGravity(ToBt(gravity));
    } else {
      bt->setFlags(bt->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      bt->setGravity(btVector3(0, 0, 0));
    }
  }

  void DeleteBody(BodyRec* b) {
    if (b->triggers) DeletePart(b->triggers.release());
    Unqueue(&b->main);
    RemoveFromWorld(&b->main);
    delete b->bt;
    delete b->main.compound;
    delete b;
  }

  // The settings always; the placement when `placement` (its objects changed).
  void SyncBody(BodyRec* b, bool placement) {
    RigidBody* rb = b->rb;
    btRigidBody* bt = b->bt;
    float mass = std::max(rb->mass, 1e-4f);
    if (!b->applied || rb->isKinematic != b->kinematic || (!b->kinematic && mass != b->mass)) {
      b->kinematic = rb->isKinematic;
      b->mass = mass;
      ApplyKind(b);
      MarkStruct(&b->main);
    }
    if (!b->applied || rb->useGravity != b->useGravity || gravityDirty) {
      b->useGravity = rb->useGravity;
      ApplyGravity(b);
    }
    if (!b->applied || rb->freezeRotation != b->freeze) {
      b->freeze = rb->freezeRotation;
      bt->setAngularFactor(b->freeze ? 0.0f : 1.0f);
    }
    if (!b->applied || rb->freezePositionZ != b->freezeZ) {
      b->freezeZ = rb->freezePositionZ;
      bt->setLinearFactor(btVector3(1, 1, b->freezeZ ? 0.0f : 1.0f));
    }
    if (b->freezeZ && !b->kinematic) {
      btVector3 v = bt->getLinearVelocity();
      if (v.z() != 0.0f) bt->setLinearVelocity(btVector3(v.x(), v.y(), 0.0f));
    }
    b->applied = true;
    if (b->freeze && !b->kinematic) bt->setAngularVelocity(btVector3(0, 0, 0));
    if (!placement) return;
    b->watch.dirty = false;

    TRS w;
    uint64_t h;
    Chain(b->go, nullptr, w, h);
    if (!b->watch.listed || b->watch.key != h) Rewatch(b->watch, {nullptr, b}, b->go, nullptr, h);
    // Its colliders are placed in its scaled frame: a new scale moves them all.
    if (b->placed && w.s != b->last.s) {
      for (ColRec* r : b->main.cols) MarkDirty(r);
      if (b->triggers)
        for (ColRec* r : b->triggers->cols) MarkDirty(r);
    }
    bool moved = !b->placed || w.p != b->last.p || w.r != b->last.r;
    if (moved) {
      btTransform t = ToBt(w.p, w.r);
      bt->setWorldTransform(t);
      // A kinematic body keeps its previous interpolation transform: Bullet derives its
      // velocity from the move. A dynamic body is teleported and keeps its velocity.
      if (!b->placed || !b->kinematic) bt->setInterpolationWorldTransform(t);
      if (!b->kinematic && b->placed) {
        rb->sleeping_ = false;
        bt->activate(true);
      }
      MarkAabb(&b->main);
      if (b->triggers) {
        b->triggers->obj->setWorldTransform(t);
        MarkAabb(b->triggers.get());
      }
    }
    b->last = w;
    b->placed = true;
  }

  // ---- colliders -------------------------------------------------------------------------

  static void SetHalfExtents(btBoxShape* s, Vec3 half) {
    float m = std::min(0.04f, 0.1f * std::min(half.x, std::min(half.y, half.z)));
    s->setMargin(m);
    s->setImplicitShapeDimensions(ToBt(half) - btVector3(m, m, m));
  }

  void SyncCollider(ColRec* r) {
    r->watch.dirty = false;
    BoxCollider* c = r->c;
    r->size = c->size;
    r->center = c->center;
    GameObject* g = c->gameObject();
    int layer = g->layer();
    bool trig = c->isTrigger;
    TRS rel;
    uint64_t h = 0;
    bool resolve = !r->part || membershipDirty || layer != r->layer || trig != r->trigger;
    if (!resolve) {
      const GameObject* stop = r->body ? r->body->go : nullptr;
      if (!Chain(g, stop, rel, h) || h != r->chain) resolve = true;
    }
    if (resolve) {
      BodyRec* b = FindBody(g);
      if (b != r->body || !r->part || layer != r->layer || trig != r->trigger) {
        Detach(r);
        r->layer = layer;
        r->trigger = trig;
        Attach(r, b);
      }
      Chain(g, b ? b->go : nullptr, rel, h);
      r->chain = h;
      const GameObject* stop = b ? b->go : nullptr;
      if (!r->watch.listed || r->watch.key != h || r->watch.stop != stop)
        Rewatch(r->watch, {r, nullptr}, g, stop, h);
    }

    Vec3 pos, half;
    Quat rot = rel.r;
    if (r->body) {
      Vec3 bs = r->body->last.s;
      pos = bs * (rel.p + rel.r * (rel.s * c->center));
      half = glm::abs(0.5f * c->size * bs * rel.s);
    } else {
      pos = rel.p + rel.r * (rel.s * c->center);
      half = glm::abs(0.5f * c->size * rel.s);
    }
    half = glm::max(half, Vec3(kMinHalfExtent));
    bool halfChanged = !r->placed || half != r->half;
    if (!halfChanged && pos == r->pos && rot == r->rot) return;

    Part* p = r->part;
    bool movingStatic = !p->compound && p->inWorld && p->kind == Kind::Static;
    if (movingStatic) {
      if (const btBroadphaseProxy* bp = p->obj->getBroadphaseHandle()) {
        movedStatic.push_back(bp->m_aabbMin);
        movedStatic.push_back(bp->m_aabbMax);
      }
    }
    if (halfChanged) SetHalfExtents(r->shape, half);
    r->pos = pos;
    r->rot = rot;
    r->half = half;
    r->placed = true;
    if (p->compound) {
      p->compound->updateChildTransform(r->child, ToBt(pos, rot), false);
      MarkCompound(p);
    } else {
      p->obj->setWorldTransform(ToBt(pos, rot));
      MarkAabb(p);
      if (movingStatic) {
        btVector3 mn, mx;
        r->shape->getAabb(p->obj->getWorldTransform(), mn, mx);
        movedStatic.push_back(mn);
        movedStatic.push_back(mx);
      }
    }
  }

  void Finalize(Part* p) {
    p->queued = false;
    if (p->body && p->kind == Kind::Trigger && p->cols.empty()) {
      DeletePart(p->body->triggers.release());
      return;
    }
    if (p->compoundDirty && p->compound) p->compound->recalculateLocalAabb();
    bool dynamic = p->kind == Kind::Dynamic;
    if (dynamic && (p->structDirty || p->compoundDirty)) {
      BodyRec* b = p->body;
      btVector3 inertia(0, 0, 0);
      if (p->compound->getNumChildShapes() > 0)
        p->compound->calculateLocalInertia(b->mass, inertia);
      b->bt->setMassProps(b->mass, inertia);
      b->bt->updateInertiaTensor();
      ApplyGravity(b);  // Bullet keeps gravity as a force: set again after a mass change
    }
    if (p->structDirty) {
      uint32_t group = 0, mask = 0;
      for (ColRec* r : p->cols) {
        if (r->layer >= 0 && r->layer < 32) {
          group |= 1u << r->layer;
          mask |= allowed[r->layer];
        }
      }
      RemoveFromWorld(p);
      if (auto* body = btRigidBody::upcast(p->obj))
        dw->addRigidBody(body, static_cast<int>(group), static_cast<int>(mask));
      else
        dw->addCollisionObject(p->obj, static_cast<int>(group), static_cast<int>(mask));
      p->inWorld = true;
      if (dynamic) {
        BodyRec* b = p->body;
        ApplyGravity(b);
        if (b->rb->sleeping_ && b->bt->getActivationState() == ISLAND_SLEEPING) {
          b->bt->setLinearVelocity(btVector3(0, 0, 0));
          b->bt->setAngularVelocity(btVector3(0, 0, 0));
        } else {
          b->rb->sleeping_ = false;
          b->bt->activate(true);
        }
      }
    } else if (p->aabbDirty && p->inWorld) {
      dw->updateSingleAabb(p->obj);
    }
    p->structDirty = p->compoundDirty = p->aabbDirty = false;
  }

  // Bullet does not wake a body when a static collider moves under it: do it here.
  void WakeNearMovedStatics() {
    if (movedStatic.empty()) return;
    for (BodyRec* b : bodies) {
      if (b->kinematic || !b->main.inWorld || b->bt->getActivationState() != ISLAND_SLEEPING)
        continue;
      const btBroadphaseProxy* bp = b->bt->getBroadphaseHandle();
      if (!bp) continue;
      btVector3 slack(0.05f, 0.05f, 0.05f);
      btVector3 mn = bp->m_aabbMin - slack, mx = bp->m_aabbMax + slack;
      for (size_t i = 0; i + 1 < movedStatic.size(); i += 2) {
        if (TestAabbAgainstAabb2(mn, mx, movedStatic[i], movedStatic[i + 1])) {
          b->rb->sleeping_ = false;
          b->bt->activate(true);
          break;
        }
      }
    }
    movedStatic.clear();
  }

  // Copies what the game changed into Bullet.
  void Sync() {
    if (filtersDirty) {
      for (ColRec* r : cols)
        if (r->part && !r->part->compound) MarkStruct(r->part);
      for (BodyRec* b : bodies) {
        MarkStruct(&b->main);
        if (b->triggers) MarkStruct(b->triggers.get());
      }
      filtersDirty = false;
    }
    TakeChanges();
    // A body that joined or left changes which body every collider belongs to: all are
    // resolved again. Otherwise only what changed, in the same order as a whole pass.
    bool all = membershipDirty;
    for (BodyRec* b : bodies) SyncBody(b, all || b->watch.dirty);
    gravityDirty = false;
    if (all) {
      for (ColRec* r : dirtyCols) r->watch.dirty = false;
      dirtyCols.clear();
      for (size_t i = 0; i < cols.size(); ++i) SyncCollider(cols[i]);
    } else if (!dirtyCols.empty()) {
      std::sort(dirtyCols.begin(), dirtyCols.end(),
                [](const ColRec* a, const ColRec* b) { return a->index < b->index; });
      for (size_t i = 0; i < dirtyCols.size(); ++i) SyncCollider(dirtyCols[i]);
      dirtyCols.clear();
    }
    membershipDirty = false;
    for (size_t i = 0; i < dirty.size(); ++i) Finalize(dirty[i]);
    dirty.clear();
    WakeNearMovedStatics();
  }

  // Dynamic bodies back into their Transforms.
  void WriteBack() {
    for (BodyRec* b : bodies) {
      if (b->kinematic || !b->main.inWorld || !b->bt->isActive()) continue;
      const btTransform& t = b->bt->getWorldTransform();
      Transform& tr = b->go->transform();
      tr.setPosition(ToVec(t.getOrigin()));
      if (!b->freeze) tr.setRotation(ToQuat(t.getRotation()));
      uint64_t h;
      Chain(b->go, nullptr, b->last, h);  // what the game will see: not a teleport
      dw->updateSingleAabb(b->bt);        // so that queries before the next step see it
      if (b->triggers && b->triggers->inWorld) {
        b->triggers->obj->setWorldTransform(t);
        dw->updateSingleAabb(b->triggers->obj);
      }
    }
  }

  // ---- contacts --------------------------------------------------------------------------

  void Gather() {
    touches.clear();
    uint32_t order = 0;
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      int np = m->getNumContacts();
      if (np == 0) continue;
      const Part* pa = PartOf(m->getBody0());
      const Part* pb = PartOf(m->getBody1());
      if (!pa || !pb) continue;
      for (int j = 0; j < np; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        float d = pt.getDistance();
        if (d > kStaySlop) continue;
        ColRec* ra = ColAt(pa, pt.m_index0);
        ColRec* rb = ColAt(pb, pt.m_index1);
        if (!ra || !rb || ra == rb) continue;
        Vec3 point = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        Vec3 nB = ToVec(pt.m_normalWorldOnB);  // from B towards A
        if (ra->seq < rb->seq)
          touches.push_back({ra->seq, rb->seq, ra, rb, point, nB, d, order++});
        else
          touches.push_back({rb->seq, ra->seq, rb, ra, point, -nB, d, order++});
      }
    }
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
      if (x.lo != y.lo) return x.lo < y.lo;
      if (x.hi != y.hi) return x.hi < y.hi;
      return x.order < y.order;
    });

    // Merge with the pairs of the last step (both sorted by key).
    cur.clear();
    events.clear();
    eventPoints.clear();
    size_t pi = 0;
    auto key = [](uint64_t lo, uint64_t hi) { return std::pair<uint64_t, uint64_t>(lo, hi); };
    auto exitOld = [&](const PairState& s) {
      if (!s.trigger)
        events.push_back(
            {EventType::Exit, s.a->c, s.b->c, s.a->c->lifeToken(), s.b->c->lifeToken(), 0, 0});
    };
    for (size_t i = 0; i < touches.size();) {
      size_t j = i;
      float minD = touches[i].distance;
      while (j < touches.size() && touches[j].lo == touches[i].lo &&
             touches[j].hi == touches[i].hi) {
        minD = std::min(minD, touches[j].distance);
        ++j;
      }
      const Touch& t0 = touches[i];
      bool trigger = t0.a->trigger || t0.b->trigger;
      while (pi < prev.size() && key(prev[pi].lo, prev[pi].hi) < key(t0.lo, t0.hi))
        exitOld(prev[pi++]);
      bool inPrev = false;
      if (pi < prev.size() && prev[pi].lo == t0.lo && prev[pi].hi == t0.hi) {
        if (prev[pi].trigger == trigger)
          inPrev = true;
        else
          exitOld(prev[pi]);
        ++pi;
      }
      bool touching = minD <= (inPrev ? kStaySlop : kEnterSlop);
      if (touching) {
        cur.push_back({t0.lo, t0.hi, t0.a, t0.b, trigger});
        if (!inPrev) {
          Event e{trigger ? EventType::Trigger : EventType::Enter,
                  t0.a->c,
                  t0.b->c,
                  t0.a->c->lifeToken(),
                  t0.b->c->lifeToken(),
                  eventPoints.size(),
                  0};
          if (!trigger)
            for (size_t k = i; k < j; ++k)
              eventPoints.push_back({touches[k].point, touches[k].normal});
          e.count = eventPoints.size() - e.first;
          events.push_back(std::move(e));
        }
      } else if (inPrev) {
        exitOld(prev[pi - 1]);
      }
      i = j;
    }
    while (pi < prev.size()) exitOld(prev[pi++]);
    prev.swap(cur);
    // Exits, then enters, then triggers; each in pair order.
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
      return static_cast<int>(x.type) < static_cast<int>(y.type);
    });
  }

  void DropPairs(uint64_t seq) {
    prev.erase(std::remove_if(prev.begin(), prev.end(),
                              [&](const PairState& s) { return s.lo == seq || s.hi == seq; }),
               prev.end());
  }

  static bool Alive(const std::weak_ptr<void>& life, const Collider* c) {
    return !life.expired() && c->isActiveAndEnabled();
  }

  // Calls f on every live component of the collider's object, and of its body's object
  // when that is another one, for as long as both colliders of the event stay alive.
  template <class F>
  static void SendToSide(Collider* self, const std::weak_ptr<void>& ls, Collider* other,
                         const std::weak_ptr<void>& lo, F&& f) {
    auto ok = [&] { return Alive(ls, self) && Alive(lo, other); };
    if (!ok()) return;
    RigidBody* rb = self->attachedRigidbody();
    std::weak_ptr<void> lrb = rb ? rb->lifeToken() : std::weak_ptr<void>();
    GameObject* g = self->gameObject();
    auto sendTo = [&](GameObject* obj, const std::weak_ptr<void>& guard) {
      for (size_t i = 0;; ++i) {
        if (guard.expired() || !ok()) return;
        const auto& comps = obj->components();
        if (i >= comps.size()) return;
        Component* c = comps[i].get();
        if (c->isActiveAndEnabled()) f(c);
      }
    };
    sendTo(g, ls);
    if (rb && !lrb.expired() && rb->gameObject() != g) sendTo(rb->gameObject(), lrb);
  }

  void Deliver() {
    if (events.empty()) return;
    // Handlers may step queries or even change the world: work on our own copies.
    std::vector<Event> evs;
    std::vector<EventPoint> pts;
    evs.swap(events);
    pts.swap(eventPoints);
    for (const Event& e : evs) {
      if (!Alive(e.la, e.a) || !Alive(e.lb, e.b)) continue;
      if (e.type == EventType::Trigger) {
        SendToSide(e.a, e.la, e.b, e.lb, [&](Component* c) { c->OnTriggerEnter(e.b); });
        SendToSide(e.b, e.lb, e.a, e.la, [&](Component* c) { c->OnTriggerEnter(e.a); });
        continue;
      }
      for (int side = 0; side < 2; ++side) {
        BoxCollider* self = side == 0 ? e.a : e.b;
        BoxCollider* other = side == 0 ? e.b : e.a;
        const auto& ls = side == 0 ? e.la : e.lb;
        const auto& lo = side == 0 ? e.lb : e.la;
        if (!Alive(ls, self) || !Alive(lo, other)) break;
        Collision col;
        col.collider = other;
        col.gameObject = other->gameObject();
        col.rigidbody = other->attachedRigidbody();
        col.contacts.reserve(e.count);
        for (size_t k = 0; k < e.count; ++k) {
          const EventPoint& p = pts[e.first + k];
          col.contacts.push_back({p.point, side == 0 ? p.normal : -p.normal, self, other});
        }
        if (e.type == EventType::Enter)
          SendToSide(self, ls, other, lo, [&](Component* c) { c->OnCollisionEnter(col); });
        else
          SendToSide(self, ls, other, lo, [&](Component* c) { c->OnCollisionExit(col); });
      }
    }
    if (events.empty()) {  // keep the capacity
      evs.clear();
      pts.clear();
      events.swap(evs);
      eventPoints.swap(pts);
    }
  }

  // ---- queries ---------------------------------------------------------------------------

  // ---- swept moves ----------------------------------------------------------------------

  // Where each body that sweeps its long moves stood before the step.
  struct SweepStart {
    BodyRec* body = nullptr;
    btTransform from;
  };
  std::vector<SweepStart> sweepStarts;

  void RememberSweepStarts() {
    sweepStarts.clear();
    for (BodyRec* b : bodies)
      if (b->rb->continuousStep > 0.0f && !b->kinematic && b->main.inWorld && b->bt->isActive())
        sweepStarts.push_back({b, b->bt->getWorldTransform()});
  }

  // The first solid box of another object that a collider's move runs into: a surface the
  // move slides along or leaves does not stop it, nor does a trigger or a layer it ignores.
  struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const Impl* impl = nullptr;
    const BodyRec* self = nullptr;
    const ColRec* mover = nullptr;
    btVector3 move{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ConvexResultCallback::needsCollision(proxy)) return false;
      const Part* p = PartOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
      return p && p->body != self && p->kind != Kind::Trigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
      const Part* p = PartOf(r.m_hitCollisionObject);
      int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      const ColRec* other = ColAt(p, index);
      if (!other || other->trigger || !impl->Collide(mover->layer, other->layer))
        return m_closestHitFraction;
      btVector3 n =
          inWorld ? r.m_hitNormalLocal
                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      if (n.dot(move) >= 0.0f) return m_closestHitFraction;
      if (r.m_hitFraction < m_closestHitFraction) m_closestHitFraction = r.m_hitFraction;
      return r.m_hitFraction;
    }
  };

  // A body whose step moved it further than its continuous step is moved back to where its
  // boxes first touch, and a little into what they touched, so that the next step meets the
  // contact and the solver stops the body there. The velocity is kept for that step to stop.
  void SweepLongMoves() {
    constexpr float kSinkIn = 0.05f;
    for (const SweepStart& s : sweepStarts) {
      BodyRec* b = s.body;
      if (!b->main.inWorld || !b->main.compound) continue;
      btTransform to = b->bt->getWorldTransform();
      btVector3 move = to.getOrigin() - s.from.getOrigin();
      float limit = b->rb->continuousStep;
      float length = move.length();
      if (!(length > limit)) continue;
      btScalar first = 1.0f;
      for (const ColRec* r : b->main.cols) {
        if (r->trigger || !r->placed || r->child < 0) continue;
        btTransform start = s.from * b->main.compound->getChildTransform(r->child);
        btTransform end = start;
        end.setOrigin(start.getOrigin() + move);
        SweepCallback cb;
        cb.impl = this;
        cb.self = b;
        cb.mover = r;
        cb.move = move;
        if (btBroadphaseProxy* h = b->bt->getBroadphaseHandle()) {
          cb.m_collisionFilterGroup = h->m_collisionFilterGroup;
          cb.m_collisionFilterMask = h->m_collisionFilterMask;
        }
        dw->convexSweepTest(r->shape, start, end, cb);
        first = std::min(first, cb.m_closestHitFraction);
      }
      if (!(first < 1.0f)) continue;
      btScalar reach = std::min<btScalar>(first + kSinkIn / length, 1.0f);
      btTransform at = s.from;
      at.setOrigin(s.from.getOrigin() + move * reach);
      b->bt->setWorldTransform(at);
      b->bt->setInterpolationWorldTransform(at);
    }
  }

  // World placement of a collider's box, from Bullet.
  static btTransform BoxTransform(const ColRec* r) {
    const btTransform& t = r->part->obj->getWorldTransform();
    if (!r->part->compound) return t;
    return t * r->part->compound->getChildTransform(r->child);
  }

  // Whether a query can skip a whole collision object: a part holds only triggers or only
  // solid boxes, and its broadphase group is the union of its colliders' layers (a collider
  // on a layer outside 0-31 is accepted only by a query on all layers).
  static bool SkipPart(const Part* p, const btBroadphaseProxy* proxy, uint32_t mask,
                       bool triggers) {
    if (!triggers && p->kind == Kind::Trigger) return true;
    return mask != kAllLayers && !(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask);
  }

  bool Accept(const ColRec* r, uint32_t mask, bool triggers) const {
    if (r->trigger && !triggers) return false;
    if (r->layer < 0 || r->layer > 31) return mask == kAllLayers;
    return (mask >> r->layer) & 1u;
  }
};

namespace {

void RayProbe::Test(const btBroadphaseProxy* proxy) {
  const Part* p = PartOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
  if (!p || PhysicsWorld::Impl::SkipPart(p, proxy, mask, triggers)) return;
  btVector3 localO(0, 0, 0), localD(0, 0, 0);
  if (p->compound) {
    // A body's frame has no scale (its colliders carry it): the inverse is the transpose.
    const btTransform& w = p->obj->getWorldTransform();
    localO = (ToBt(o) - w.getOrigin()) * w.getBasis();
    localD = ToBt(d) * w.getBasis();
  }
  for (const ColRec* r : p->cols) {
    if (!r->placed || !impl->Accept(r, mask, triggers)) continue;
    if (p->compound)
      if (const btDbvtNode* n = p->compound->getChildList()[r->child].m_node)
        if (!RayMayMeet(localO, localD, maxD, n->volume.Mins(), n->volume.Maxs())) continue;
    btTransform bt = PhysicsWorld::Impl::BoxTransform(r);
    const btMatrix3x3& b = bt.getBasis();
    Vec3 rel = o - ToVec(bt.getOrigin());
    float lo = -std::numeric_limits<float>::infinity();
    float hi = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    bool miss = false;
    for (int k = 0; k < 3 && !miss; ++k) {
      Vec3 ax(b[0][k], b[1][k], b[2][k]);  // the box's local axis k in world space
      float po = glm::dot(rel, ax), pd = glm::dot(d, ax), h = r->half[k];
      if (std::fabs(pd) < 1e-12f) {
        if (po < -h || po > h) miss = true;
        continue;
      }
      float t1 = (-h - po) / pd, t2 = (h - po) / pd;
      float s = -1.0f;  // entering through the -k face
      if (t1 > t2) {
        std::swap(t1, t2);
        s = 1.0f;
      }
      if (t1 > lo) {
        lo = t1;
        axis = k;
        sign = s;
      }
      hi = std::min(hi, t2);
      if (lo > hi) miss = true;
    }
    // Boxes that hold the origin are not hit, as in most engines.
    if (miss || axis < 0 || lo < 0.0f || lo > maxD) continue;
    if (!best || lo < bestT || (lo == bestT && r->seq < best->seq)) {
      best = r;
      bestT = lo;
      bestN = sign * Vec3(b[0][axis], b[1][axis], b[2][axis]);
    }
  }
}

bool RayProbe::Result(RaycastHit& hit) const {
  if (!best) return false;
  hit.collider = best->c;
  hit.distance = bestT;
  hit.point = o + d * bestT;
  hit.normal = bestN;
  return true;
}

bool ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* ra = static_cast<const ColRec*>(a->getUserPointer());
  const auto* rb = static_cast<const ColRec*>(b->getUserPointer());
  if (!ra || !rb || !ra->impl) return true;
  return ra->impl->Collide(ra->layer, rb->layer);
}

}  // namespace

// ---- PhysicsWorld ---------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (auto* p = world.GetSystem<PhysicsWorld>()) return *p;
  return *world.AddSystem(std::make_unique<PhysicsWorld>(world));
}

void* PhysicsWorld::NativeBody(const RigidBody* rb) {
  auto* b = rb ? static_cast<BodyRec*>(rb->handle_) : nullptr;
  return b ? b->bt : nullptr;
}

void PhysicsWorld::MarkColliderDirty(void* colliderHandle) {
  if (auto* r = static_cast<ColRec*>(colliderHandle)) r->impl->MarkDirty(r);
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(Vec3 g) {
  impl_->gravity = g;
  impl_->dw->setGravity(ToBt(g));
  impl_->gravityDirty = true;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  uint32_t* m = impl_->allowed;
  uint32_t before[2] = {m[a], m[b]};
  if (ignore) {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  } else {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  }
  if (before[0] != m[a] || before[1] != m[b]) impl_->filtersDirty = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const { return impl_->Collide(a, b); }

size_t PhysicsWorld::colliderCount() const { return impl_->cols.size(); }

double PhysicsWorld::querySeconds() const { return impl_->querySeconds; }

namespace {
// Adds a query's wall time to the profile when the world profiles and no step runs.
struct QueryTimer {
  double* sum = nullptr;
  std::chrono::steady_clock::time_point t0;
  QueryTimer(World& w, bool stepping, double& total) {
    if (w.profileSystems && !stepping) {
      sum = &total;
      t0 = std::chrono::steady_clock::now();
    }
  }
  ~QueryTimer() {
    if (sum) *sum += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
};
}  // namespace

PhysicsWorld::QueryBatch::QueryBatch(PhysicsWorld& physics) : physics_(physics) {
  ++physics_.impl_->batchDepth;
}

PhysicsWorld::QueryBatch::~QueryBatch() {
  if (--physics_.impl_->batchDepth == 0) physics_.impl_->batchSynced = false;
}

void PhysicsWorld::FixedStep(float dt) {
  Impl& m = *impl_;
  m.batchSynced = false;
  m.stepping = true;
  m.CheckColliderSettings();
  m.Sync();
  m.RememberSweepStarts();
  if (dt > 0.0f) m.dw->stepSimulation(dt, 0, dt);
  m.SweepLongMoves();
  m.WriteBack();
  m.Gather();
  m.Deliver();
  m.stepping = false;
}

void PhysicsWorld::AddCollider(BoxCollider* c) {
  if (!c || c->handle_) return;
  auto* r = new ColRec();
  r->c = c;
  r->impl = impl_.get();
  r->seq = impl_->nextSeq++;
  r->index = impl_->cols.size();
  r->shape = new btBoxShape(btVector3(0.5f, 0.5f, 0.5f));
  r->shape->setUserPointer(r);
  impl_->cols.push_back(r);
  impl_->MarkDirty(r);
  c->handle_ = r;
}

void PhysicsWorld::RemoveCollider(BoxCollider* c) {
  if (!c || !c->handle_) return;
  Impl& m = *impl_;
  auto* r = static_cast<ColRec*>(c->handle_);
  m.Detach(r);
  m.Unwatch(r->watch, {r, nullptr});
  if (r->watch.dirty)
    m.dirtyCols.erase(std::remove(m.dirtyCols.begin(), m.dirtyCols.end(), r), m.dirtyCols.end());
  m.DropPairs(r->seq);  // no exit for a collider that leaves: it may be gone by then
  size_t i = r->index;
  if (i + 1 != m.cols.size()) {
    m.cols[i] = m.cols.back();
    m.cols[i]->index = i;
  }
  m.cols.pop_back();
  delete r->shape;
  delete r;
  c->handle_ = nullptr;
}

void PhysicsWorld::AddBody(RigidBody* rb) {
  if (!rb || rb->handle_) return;
  Impl& m = *impl_;
  auto* b = new BodyRec();
  b->rb = rb;
  b->go = rb->gameObject();
  b->seq = m.nextSeq++;
  b->index = m.bodies.size();
  b->main.compound = new btCompoundShape(true, 4);
  b->main.body = b;
  btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, b->main.compound);
  b->bt = new btRigidBody(ci);
  b->bt->setUserPointer(&b->main);
  b->bt->setFriction(rb->friction);
  b->main.obj = b->bt;
  b->kinematic = rb->isKinematic;
  b->mass = std::max(rb->mass, 1e-4f);
  m.ApplyKind(b);
  b->bt->setLinearVelocity(ToBt(rb->pendingVelocity_));
  b->bt->setAngularVelocity(ToBt(rb->pendingAngularVelocity_));
  rb->pendingVelocity_ = rb->pendingAngularVelocity_ = Vec3(0.0f);
  m.bodies.push_back(b);
  m.bodyAt.emplace(b->go, b);
  m.membershipDirty = true;
  m.MarkStruct(&b->main);
  rb->handle_ = b;
}

void PhysicsWorld::RemoveBody(RigidBody* rb) {
  if (!rb || !rb->handle_) return;
  Impl& m = *impl_;
  auto* b = static_cast<BodyRec*>(rb->handle_);
  // Its colliders wait for the next sync to find another body or stand alone.
  auto release = [&](Part* p) {
    if (!p) return;
    for (ColRec* r : p->cols) {
      r->part = nullptr;
      r->body = nullptr;
      r->child = -1;
      r->placed = false;
    }
    p->cols.clear();
  };
  release(&b->main);
  release(b->triggers.get());
  auto it = m.bodyAt.find(b->go);
  if (it != m.bodyAt.end() && it->second == b) {
    m.bodyAt.erase(it);
    for (BodyRec* o : m.bodies)  // another body on the same object takes over
      if (o != b && o->go == b->go) {
        m.bodyAt.emplace(o->go, o);
        break;
      }
  }
  size_t i = b->index;
  if (i + 1 != m.bodies.size()) {
    m.bodies[i] = m.bodies.back();
    m.bodies[i]->index = i;
  }
  m.bodies.pop_back();
  m.Unwatch(b->watch, {nullptr, b});
  m.DeleteBody(b);
  m.membershipDirty = true;
  rb->handle_ = nullptr;
  rb->sleeping_ = false;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, bool hitTriggers) {
  Impl& m = *impl_;
  QueryTimer timer(m.world, m.stepping, m.querySeconds);
  m.QuerySync();
  float len = glm::length(direction);
  if (!(len > 1e-12f) || !(maxDistance >= 0.0f)) return false;
  Vec3 dir = direction / len;
  float maxD = maxDistance >= kInfinity * 0.5f ? kLongRay : maxDistance;

  // Broadphase candidates, then the exact test of RayProbe per collider.
  struct Callback : btBroadphaseRayCallback {
    RayProbe* probe = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      probe->Test(proxy);
      return true;
    }
  } cb;
  RayProbe probe{&m, origin, dir, maxD, layerMask, hitTriggers};
  cb.probe = &probe;
  for (int k = 0; k < 3; ++k) {
    cb.m_rayDirectionInverse[k] = dir[k] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[k];
    cb.m_signs[k] = cb.m_rayDirectionInverse[k] < 0.0f;
  }
  cb.m_lambda_max = maxD;
  m.broadphase->rayTest(ToBt(origin), ToBt(origin + dir * maxD), cb);
  return probe.Result(hit);
}

void PhysicsWorld::RaycastEach(const std::vector<Ray>& rays, std::vector<RaycastHit>& hits,
                               uint32_t layerMask, bool hitTriggers) {
  Impl& m = *impl_;
  QueryTimer timer(m.world, m.stepping, m.querySeconds);
  m.QuerySync();
  hits.assign(rays.size(), RaycastHit{});
  // Each ray as Raycast takes it; the valid ones' segments give the bounds of one
  // broadphase pass, whose objects every ray then tests. A ray meets no box outside its own
  // segment, so the hits are those of one Raycast per ray.
  std::vector<RayProbe>& probes = m.probes;
  probes.clear();
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (const Ray& r : rays) {
    float len = glm::length(r.direction);
    if (!(len > 1e-12f) || !(r.maxDistance >= 0.0f)) {
      probes.push_back({&m, r.origin, Vec3(0.0f), -1.0f, layerMask, hitTriggers});
      continue;
    }
    Vec3 dir = r.direction / len;
    float maxD = r.maxDistance >= kInfinity * 0.5f ? kLongRay : r.maxDistance;
    probes.push_back({&m, r.origin, dir, maxD, layerMask, hitTriggers});
    for (Vec3 end : {r.origin, r.origin + dir * maxD}) {
      lo.setMin(ToBt(end));
      hi.setMax(ToBt(end));
    }
  }
  if (!(lo.x() <= hi.x())) return;  // no valid ray
  struct Callback : btBroadphaseAabbCallback {
    std::vector<const btBroadphaseProxy*>* found = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      found->push_back(proxy);
      return true;
    }
  } cb;
  m.probeProxies.clear();
  cb.found = &m.probeProxies;
  m.broadphase->aabbTest(lo, hi, cb);
  for (size_t i = 0; i < probes.size(); ++i) {
    if (probes[i].maxD < 0.0f) continue;
    for (const btBroadphaseProxy* proxy : m.probeProxies) probes[i].Test(proxy);
    probes[i].Result(hits[i]);
  }
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                   bool hitTriggers) {
  Impl& m = *impl_;
  QueryTimer timer(m.world, m.stepping, m.querySeconds);
  m.QuerySync();
  std::vector<Collider*> out;
  if (!(radius >= 0.0f)) return out;
  struct Callback : btBroadphaseAabbCallback {
    Impl* impl = nullptr;
    Vec3 c{0.0f};
    float r2 = 0;
    uint32_t mask = 0;
    bool triggers = false;
    std::vector<const ColRec*> found;
    bool process(const btBroadphaseProxy* proxy) override {
      const Part* p = PartOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
      if (!p || Impl::SkipPart(p, proxy, mask, triggers)) return true;
      for (const ColRec* r : p->cols) {
        if (!r->placed || !impl->Accept(r, mask, triggers)) continue;
        btTransform bt = Impl::BoxTransform(r);
        const btMatrix3x3& b = bt.getBasis();
        Vec3 rel = c - ToVec(bt.getOrigin());
        float d2 = 0;
        for (int k = 0; k < 3; ++k) {
          float q = glm::dot(rel, Vec3(b[0][k], b[1][k], b[2][k]));
          float e = std::fabs(q) - r->half[k];
          if (e > 0) d2 += e * e;
        }
        if (d2 <= r2) found.push_back(r);
      }
      return true;
    }
  } cb;
  cb.impl = &m;
  cb.c = center;
  cb.r2 = radius * radius;
  cb.mask = layerMask;
  cb.triggers = hitTriggers;
  m.broadphase->aabbTest(ToBt(center - Vec3(radius)), ToBt(center + Vec3(radius)), cb);
  std::sort(cb.found.begin(), cb.found.end(),
            [](const ColRec* a, const ColRec* b) { return a->seq < b->seq; });
  cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
  out.reserve(cb.found.size());
  for (const ColRec* r : cb.found) out.push_back(r->c);
  return out;
}

}  // namespace tz
