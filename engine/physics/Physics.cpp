// Bullet behind the engine's physics components. Every collider has a record; colliders of
// an object with a RigidBody (on itself or an ancestor) are children of that body's compound
// shape, others are standalone collision objects placed where their transform says.
// Triggers are always standalone and never respond. Structure changes (colliders and bodies
// switched on or off) are resolved lazily at the next step or query.
#include "engine/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"

namespace tz {

// Runs contact physics for box colliders by mirroring components into Bullet objects. Enabling a
// component only files a record under its pointer; Sync later turns the records into standalone
// objects or compound children and copies over poses the game has changed. FixedStep then steps
// Bullet, writes the poses of dynamic bodies back and compares the touching pairs with those of
// the previous step to raise events. Raycast and OverlapSphere run Sync first as well, so they see
// moves made since the last step. The user pointer of each Bullet object leads through Owner back
// to its record.
TZ_REFLECT(Collider) { t.Field("isTrigger", &Collider::isTrigger); }
TZ_REFLECT(BoxCollider) {
  t.Base<Collider>();
  t.Field("size", &BoxCollider::size).Field("center", &BoxCollider::center);
}
TZ_REFLECT(RigidBody) {
  t.Field("mass", &RigidBody::mass)
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("interpolate", &RigidBody::interpolate)
      .Field("freezeRotation", &RigidBody::freezeRotation);
}

void RegisterPhysicsTypes() {
  Collider::StaticType();
  BoxCollider::StaticType();
  RigidBody::StaticType();
}

namespace {

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 Gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
// The component order differs: this Quat constructor takes w first, while btQuaternion takes x, y,
// z, w.
Quat Gl(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct BodyRec;

// Once Home has run, a record has either a standalone object or a body, not both; while needsHome
// is set it has neither. The shape is declared before the standalone object that points to it, so
// it is destroyed after it.
struct ColliderRec {
  BoxCollider* c = nullptr;
  uint64_t seq = 0;
  int layer = 0;
  std::unique_ptr<btBoxShape> shape;
  std::unique_ptr<btCollisionObject> standalone;  // when not part of a body
  BodyRec* body = nullptr;
  // Index in the body's compound, equal to the position in BodyRec::children as of the last
  // BuildBody.
  int childIndex = -1;
  bool needsHome = true;
  // Last placement given to Bullet (world centre, rotation, half extents).
  Vec3 lastPos{NAN}, lastHalf{NAN};
  Quat lastRot{0, 0, 0, 0};
};

// Children stay sorted by seq, and their positions double as compound child indices. The compound
// is declared before the body that points to it, so that it is destroyed later.
struct BodyRec {
  RigidBody* b = nullptr;
  uint64_t seq = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRec*> children;
  bool inWorld = false;
  // The mode the Bullet body was built with. A difference from the component's isKinematic is what
  // tells Sync to rebuild.
  bool kinematic = false;
  bool dirtyShape = true;
  Vec3 lastPos{NAN};
  Quat lastRot{0, 0, 0, 0};
};

// What a Bullet collision object stands for.
struct Owner {
  ColliderRec* collider = nullptr;  // standalone
  BodyRec* body = nullptr;          // compound
};

// Exact comparison on purpose: it asks whether a stored pose is still the same value, not whether
// two poses are close. A stored position of NAN equals nothing, so a fresh record always counts as
// moved.
bool SamePose(Vec3 a, Vec3 b, Quat qa, Quat qb) {
  return a == b && qa.x == qb.x && qa.y == qb.y && qa.z == qb.z && qa.w == qb.w;
}

}  // namespace

// Bullet's world keeps pointers to the dispatcher, broadphase, solver and configuration, so these
// must stay declared before dyn. The records are declared after dyn and are destroyed before it,
// which is why ~PhysicsWorld takes their objects out of the world first.
struct PhysicsWorld::Impl : btOverlapFilterCallback {
  World* world = nullptr;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  uint32_t layerMasks[32];
  // Shared by colliders and bodies. It starts at 1, so 0 is free to mean "not registered" in
  // SeqOf.
  uint64_t nextSeq = 1;
  std::unordered_map<BoxCollider*, std::unique_ptr<ColliderRec>> colliders;
  std::unordered_map<RigidBody*, std::unique_ptr<BodyRec>> bodies;
  std::vector<ColliderRec*> order;  // registration order, for deterministic walks
  // Set when a collider or body record is added or taken away in a way that needs rebuilding;
  // ResolveStructure clears it.
  bool structureDirty = false;
  // Touching pairs of the last step: (lower seq, higher seq) -> colliders.
  struct Pair {
    Collider* a;
    Collider* b;
    bool trigger;
  };
  // Keyed by collider sequence numbers and not by Bullet objects, so rebuilding a body does not by
  // itself end a contact and start it again.
  std::map<std::pair<uint64_t, uint64_t>, Pair> touching;

  Impl() {
    for (auto& m : layerMasks) m = 0xffffffffu;
    dyn.setGravity(Bt(gravity));
    dyn.getPairCache()->setOverlapFilterCallback(this);
  }

  static Owner* OwnerOf(const btCollisionObject* o) {
    return static_cast<Owner*>(o->getUserPointer());
  }

  // Which broadphase pairs Bullet should look at: layers that collide, never two parts that
  // cannot move and do not trigger.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    Owner* w0 = OwnerOf(o0);
    Owner* w1 = OwnerOf(o1);
    if (!w0 || !w1) return true;  // query objects
    bool dyn0 = w0->body && !w0->body->kinematic;
    bool dyn1 = w1->body && !w1->body->kinematic;
    bool trig0 = w0->collider && w0->collider->c->isTrigger;
    bool trig1 = w1->collider && w1->collider->c->isTrigger;
    // At least one side must be dynamic or a trigger. A kinematic body against a static box is
    // dropped here, while a kinematic body against a trigger goes on to the layer test.
    if (!dyn0 && !dyn1 && !trig0 && !trig1) return false;
    // A standalone collider uses the layer cached by Home and Sync. For a body, the layer of the
    // RigidBody's object stands for all of its children.
    int l0 = w0->collider ? w0->collider->layer : w0->body->b->gameObject()->layer();
    int l1 = w1->collider ? w1->collider->layer : w1->body->b->gameObject()->layer();
    // One lookup is enough because IgnoreLayerCollision keeps the table symmetric.
    if (!((layerMasks[l0 & 31] >> (l1 & 31)) & 1u)) return false;
    if (w0->collider && w1->collider && w0->collider->body && w0->collider->body == w1->collider->body)
      return false;
    return true;
  }

  // Owns what the user pointers refer to. An entry must be erased together with its collision
  // object, or its key would outlive the object.
  std::unordered_map<const btCollisionObject*, std::unique_ptr<Owner>> owners;

  Owner* MakeOwner(btCollisionObject* o) {
    auto own = std::make_unique<Owner>();
    Owner* raw = own.get();
    owners[o] = std::move(own);
    o->setUserPointer(raw);
    return raw;
  }

  // ---- placement ----------------------------------------------------------------------

  static void ColliderPose(BoxCollider* c, Vec3& pos, Quat& rot, Vec3& half) {
    Transform& t = c->transform();
    pos = t.TransformPoint(c->center);
    rot = t.rotation();
    // The absolute value makes mirrored scales usable: size (2, 1, 1) with scale (-1, 1, 2) gives
    // half extents (1, 0.5, 1).
    half = glm::abs(c->size * t.lossyScale()) * 0.5f;
    // A flat or zero-sized box keeps a tiny thickness, so the shape never gets a zero scaling.
    half = glm::max(half, Vec3(1e-4f));
  }

  // The nearest RigidBody up the hierarchy decides alone. If it is switched off or not registered,
  // the search ends there and the collider becomes standalone, even when a body further up is
  // active. attachedRigidbody follows the same rule.
  BodyRec* FindBodyFor(BoxCollider* c) {
    if (c->isTrigger) return nullptr;
    for (GameObject* g = c->gameObject(); g; g = g->parent()) {
      if (auto* rb = g->GetComponent<RigidBody>()) {
        auto it = bodies.find(rb);
        if (it != bodies.end() && rb->isActiveAndEnabled()) return it->second.get();
        return nullptr;
      }
    }
    return nullptr;
  }

  // Undoes Home and leaves the record waiting for a new place. A standalone object must leave the
  // Bullet world before it is freed. A body only gets marked here; its compound still lists the
  // shape until BuildBody runs, so callers also have to set structureDirty.
  void Unhome(ColliderRec* r) {
    if (r->standalone) {
      dyn.removeCollisionObject(r->standalone.get());
      owners.erase(r->standalone.get());
      r->standalone.reset();
    }
    if (r->body) {
      auto& ch = r->body->children;
      ch.erase(std::remove(ch.begin(), ch.end(), r), ch.end());
      r->body->dirtyShape = true;
      r->body = nullptr;
    }
    r->needsHome = true;
  }

  void Home(ColliderRec* r) {
    r->needsHome = false;
    r->layer = r->c->gameObject()->layer();
    // A unit cube that lives as long as the record. Its real size comes from local scaling, which
    // is the full size: half extents (1, 0.5, 0.5) become scaling (2, 1, 1), and 0.5 * 2 gives
    // back 1.
    if (!r->shape) r->shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    if (BodyRec* b = FindBodyFor(r->c)) {
      r->body = b;
      b->children.push_back(r);
      // Sorting by seq makes child indices depend on registration order and not on the order in
      // which colliders were homed.
      std::sort(b->children.begin(), b->children.end(),
                [](ColliderRec* x, ColliderRec* y) { return x->seq < y->seq; });
      b->dirtyShape = true;
      return;
    }
    r->standalone = std::make_unique<btCollisionObject>();
    r->standalone->setCollisionShape(r->shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds contacts for such an object, which Events needs, but does not push
    // anything apart.
    if (r->c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r->standalone->setCollisionFlags(flags);
    Owner* o = MakeOwner(r->standalone.get());
    o->collider = r;
    r->lastPos = Vec3(NAN);
    PlaceStandalone(r, true);
    // The group and mask passed here do not decide pairing, because needBroadphaseCollision
    // replaces Bullet's own filter test.
    dyn.addCollisionObject(r->standalone.get(), btBroadphaseProxy::DefaultFilter,
                           btBroadphaseProxy::AllFilter);
  }

  // Skips Bullet entirely when nothing changed, unless forced. The last values are stored only
  // after the comparisons that use them.
  void PlaceStandalone(ColliderRec* r, bool force) {
    Vec3 pos, half;
    Quat rot;
    ColliderPose(r->c, pos, rot, half);
    if (!force && SamePose(pos, r->lastPos, rot, r->lastRot) && half == r->lastHalf) return;
    if (half != r->lastHalf) r->shape->setLocalScaling(Bt(half * 2.0f));
    r->lastPos = pos;
    r->lastRot = rot;
    r->lastHalf = half;
    btTransform t(Bt(rot), Bt(pos));
    r->standalone->setWorldTransform(t);
    r->standalone->setInterpolationWorldTransform(t);
    // There is no broadphase handle yet when Home calls this; addCollisionObject then works out
    // the bounds. Later moves refresh them at once, so a query straight after Sync finds the box
    // in its new place.
    if (r->standalone->getBroadphaseHandle()) dyn.updateSingleAabb(r->standalone.get());
  }

  void BodyPose(BodyRec* b, Vec3& pos, Quat& rot) {
    pos = b->b->transform().position();
    rot = b->b->transform().rotation();
  }

  // (Re)builds a body's compound from its colliders and puts it into the world.
  void BuildBody(BodyRec* b) {
    // The body has to leave the world before its compound is replaced, since the world would
    // otherwise hold a body with a freed shape.
    if (b->inWorld) {
      dyn.removeRigidBody(b->body.get());
      b->inWorld = false;
    }
    b->compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b->children.size()));
    Vec3 bp;
    Quat br;
    BodyPose(b, bp, br);
    Quat inv = glm::inverse(br);
    for (size_t i = 0; i < b->children.size(); ++i) {
      ColliderRec* r = b->children[i];
      Vec3 pos, half;
      Quat rot;
      ColliderPose(r->c, pos, rot, half);
      r->shape->setLocalScaling(Bt(half * 2.0f));
      r->lastPos = pos;
      r->lastRot = rot;
      r->lastHalf = half;
      r->childIndex = static_cast<int>(i);
      // Children are stored in the body's frame. For a body at (10, 0, 0) turned 90 degrees about
      // Y, a box at (10, 0, 2) ends up at (-2, 0, 0). Body scale is not part of this frame; it is
      // already contained in pos and half.
      b->compound->addChildShape(btTransform(Bt(inv * rot), Bt(inv * (pos - bp))), r->shape.get());
    }
    RigidBody* rb = b->b;
    b->kinematic = rb->isKinematic;
    // Bullet treats mass 0 as immovable, which suits a kinematic body. A dynamic body gets at
    // least 0.001 so that a mass of 0 does not turn it static.
    float mass = b->kinematic ? 0.0f : std::max(rb->mass, 1e-3f);
    btVector3 inertia(0, 0, 0);
    if (!b->kinematic && !b->children.empty()) b->compound->calculateLocalInertia(mass, inertia);
    btTransform start(Bt(br), Bt(bp));
    btVector3 vel(0, 0, 0), ang(0, 0, 0);
    bool sleeping = false;
    // A rebuild replaces the btRigidBody, so its motion and sleep state are carried over by hand.
    // Without this, switching one child collider on or off would stop a moving body.
    if (b->body) {
      vel = b->body->getLinearVelocity();
      ang = b->body->getAngularVelocity();
      sleeping = b->body->getActivationState() == ISLAND_SLEEPING;
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b->compound.get(), inertia);
    info.m_startWorldTransform = start;
    // Bullet multiplies the values of both sides, so zero here means contacts with this body
    // neither brake nor bounce, whatever the other side has.
    info.m_friction = 0.0f;
    info.m_restitution = 0.0f;
    auto body = std::make_unique<btRigidBody>(info);
    if (b->body) owners.erase(b->body.get());
    b->body = std::move(body);
    Owner* o = MakeOwner(b->body.get());
    o->body = b;
    // Has to come before addRigidBody, which would otherwise give the body the world's gravity.
    ApplyFlags(b);
    if (!b->kinematic) {
      b->body->setLinearVelocity(vel);
      b->body->setAngularVelocity(ang);
    }
    b->lastPos = bp;
    b->lastRot = br;
    b->dirtyShape = false;
    // A body without colliders stays out of the world: it does not fall, and WriteBack leaves its
    // transform alone. The btRigidBody still exists, so velocities can be set and survive into the
    // next build.
    if (!b->children.empty()) {
      dyn.addRigidBody(b->body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      b->inWorld = true;
      if (sleeping && !b->kinematic) b->body->setActivationState(ISLAND_SLEEPING);
    }
  }

  // Relies on b->kinematic and b->body being set already by BuildBody.
  void ApplyFlags(BodyRec* b) {
    RigidBody* rb = b->b;
    btRigidBody* body = b->body.get();
    if (b->kinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // Keeps Bullet from putting a body to sleep that the game moves.
      body->setActivationState(DISABLE_DEACTIVATION);
    } else {
      body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      // Opts out of the gravity of the Bullet world, so that useGravity can be decided for each
      // body.
      body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(rb->useGravity ? Bt(gravity) : btVector3(0, 0, 0));
      body->setAngularFactor(rb->freezeRotation ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
      body->setDamping(0.0f, 0.0f);
    }
  }

  // Colliders go first, because Home marks the bodies they join as dirty and the second loop then
  // builds each of those once. Bodies are sorted by seq since the order of the hash map is not
  // fixed.
  void ResolveStructure() {
    if (!structureDirty) return;
    structureDirty = false;
    for (ColliderRec* r : order)
      if (r->needsHome) Home(r);
    std::vector<BodyRec*> bs;
    for (auto& [k, b] : bodies) bs.push_back(b.get());
    std::sort(bs.begin(), bs.end(), [](BodyRec* x, BodyRec* y) { return x->seq < y->seq; });
    for (BodyRec* b : bs)
      if (b->dirtyShape || !b->body || b->kinematic != b->b->isKinematic) BuildBody(b);
  }

  // Copies what the game set since the last step into Bullet.
  void Sync() {
    ResolveStructure();
    for (ColliderRec* r : order) {
      if (r->standalone) {
        int layer = r->c->gameObject()->layer();
        r->layer = layer;
        PlaceStandalone(r, false);
      }
    }
    for (auto& [k, bp] : bodies) {
      BodyRec* b = bp.get();
      if (!b->body) continue;
      // Catches a changed isKinematic when no structure change was pending. BuildBody reads every
      // pose afresh, so the rest of the loop can be skipped.
      if (b->kinematic != b->b->isKinematic) {
        BuildBody(b);
        continue;
      }
      // Children whose placement changed relative to the body (a roll shrinks the box).
      Vec3 pos;
      Quat rot;
      BodyPose(b, pos, rot);
      Quat inv = glm::inverse(rot);
      bool childChanged = false;
      for (ColliderRec* r : b->children) {
        Vec3 cp, half;
        Quat cr;
        ColliderPose(r->c, cp, cr, half);
        Vec3 rel = inv * (cp - pos);
        Quat relRot = inv * cr;
        btTransform cur = b->compound->getChildTransform(r->childIndex);
        // Tolerances absorb the rounding of going to world space and back. The absolute value is
        // needed because q and -q are the same rotation; 0.999999 corresponds to about 0.16
        // degrees.
        bool moved = glm::distance(Gl(cur.getOrigin()), rel) > 1e-5f ||
                     std::fabs(glm::dot(Gl(cur.getRotation()), relRot)) < 0.999999f;
        // The last argument postpones the bounds of the compound, which are recalculated once
        // after all children.
        if (moved) b->compound->updateChildTransform(r->childIndex, btTransform(Bt(relRot), Bt(rel)), false);
        if (half != r->lastHalf) {
          r->shape->setLocalScaling(Bt(half * 2.0f));
          r->lastHalf = half;
          moved = true;
        }
        childChanged |= moved;
      }
      if (childChanged) {
        b->compound->recalculateLocalAabb();
        if (b->inWorld) dyn.updateSingleAabb(b->body.get());
      }
      // WriteBack stored the pose it wrote, so a difference here means the game moved the object.
      // An untouched body keeps Bullet's own transform, without rounding added at each step.
      if (!SamePose(pos, b->lastPos, rot, b->lastRot)) {
        btTransform t(Bt(rot), Bt(pos));
        b->body->setWorldTransform(t);
        b->body->setInterpolationWorldTransform(t);
        if (b->kinematic && b->body->getMotionState()) b->body->getMotionState()->setWorldTransform(t);
        b->lastPos = pos;
        b->lastRot = rot;
        if (b->inWorld) dyn.updateSingleAabb(b->body.get());
      }
      // Refreshed at every Sync, which is how a changed world gravity or a direct write to
      // useGravity reaches the body.
      if (!b->kinematic) {
        b->body->setGravity(b->b->useGravity ? Bt(gravity) : btVector3(0, 0, 0));
      }
    }
  }

  // Writes dynamic bodies back to their transforms.
  void WriteBack() {
    for (auto& [k, bp] : bodies) {
      BodyRec* b = bp.get();
      if (!b->body || b->kinematic || !b->inWorld) continue;
      const btTransform& t = b->body->getWorldTransform();
      Vec3 pos = Gl(t.getOrigin());
      Transform& tr = b->b->transform();
      tr.setPosition(pos);
      // With frozen rotation the transform keeps whatever rotation the game gave it.
      if (!b->b->freezeRotation) tr.setRotation(Gl(t.getRotation()));
      // Reads the pose back instead of storing pos: going through a parent can round it, and Sync
      // compares exactly, so the rounded value would look like a move by the game.
      b->lastPos = tr.position();
      b->lastRot = tr.rotation();
    }
  }

  // Maps a Bullet object and child index to a collider. Indices match children only while no
  // structure change is pending, which holds after Sync. Without a usable index, a body with a
  // single child is still unambiguous; otherwise the result is null.
  Collider* ColliderOf(const btCollisionObject* o, int childIndex) const {
    Owner* w = OwnerOf(o);
    if (!w) return nullptr;
    if (w->collider) return w->collider->c;
    if (w->body && childIndex >= 0 && childIndex < static_cast<int>(w->body->children.size()))
      return w->body->children[childIndex]->c;
    if (w->body && w->body->children.size() == 1) return w->body->children[0]->c;
    return nullptr;
  }

  uint64_t SeqOf(Collider* c) const {
    auto it = colliders.find(static_cast<BoxCollider*>(c));
    return it == colliders.end() ? 0 : it->second->seq;
  }

  // The components that hear about a collider's contacts: its own object's, and the
  // object's of the body it belongs to.
  static void Receivers(Collider* c, std::vector<Component*>& out) {
    out.clear();
    GameObject* g = c->gameObject();
    for (auto& comp : g->components())
      if (comp->isActiveAndEnabled()) out.push_back(comp.get());
    RigidBody* rb = c->attachedRigidbody();
    // When the body sits on the collider's own object, its components are already in the list and
    // must not hear the event twice.
    if (rb && rb->gameObject() != g)
      for (auto& comp : rb->gameObject()->components())
        if (comp->isActiveAndEnabled()) out.push_back(comp.get());
  }

  // Must run right after the step, while the manifolds and child indices still match the records.
  // It first gathers all touching pairs, then compares them with the previous set, and only then
  // calls game code.
  void Events() {
    std::map<std::pair<uint64_t, uint64_t>, Pair> now;
    std::map<std::pair<uint64_t, uint64_t>, std::vector<ContactPoint>> points;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        // Bullet keeps contact points for boxes that are close but apart. Gaps up to 0.02 still
        // count as touching, so resting contacts do not flicker between enter and exit.
        if (pt.getDistance() > 0.02f) continue;
        Collider* a = ColliderOf(m->getBody0(), pt.m_index0);
        Collider* b = ColliderOf(m->getBody1(), pt.m_index1);
        if (!a || !b || a == b) continue;
        uint64_t sa = SeqOf(a), sb = SeqOf(b);
        Vec3 normalOnB = Gl(pt.m_normalWorldOnB);  // from B towards A
        Vec3 p = (Gl(pt.getPositionWorldOnA()) + Gl(pt.getPositionWorldOnB())) * 0.5f;
        // Gives each pair one key whichever way Bullet reports it. If seq 7 rests on seq 3 with
        // normal (0, 1, 0), the swap makes a = 3 and b = 7, and the normal becomes (0, -1, 0),
        // still pointing from b to a.
        if (sa > sb) {
          std::swap(a, b);
          std::swap(sa, sb);
          normalOnB = -normalOnB;
        }
        auto key = std::make_pair(sa, sb);
        now[key] = {a, b, a->isTrigger || b->isTrigger};
        points[key].push_back({p, normalOnB, a, b});
      }
    }
    // Copies, because handlers may switch colliders off, and RemoveCollider then erases from
    // touching. For the same reason touching is updated before the first handler runs.
    std::vector<std::pair<std::pair<uint64_t, uint64_t>, Pair>> entered, exited;
    for (auto& [k, p] : now)
      if (!touching.count(k)) entered.push_back({k, p});
    for (auto& [k, p] : touching)
      if (!now.count(k)) exited.push_back({k, p});
    touching = std::move(now);

    std::vector<Component*> recv;
    auto alive = [&](Collider* c) {
      // The registry lookup comes first since it uses only the pointer value; the collider may
      // already be gone because of an earlier handler.
      return colliders.count(static_cast<BoxCollider*>(c)) && !c->destroyed() &&
             c->gameObject()->activeInHierarchy();
    };
    auto deliver = [&](Collider* self, Collider* other, const std::vector<ContactPoint>* pts,
                       bool flip, bool enter, bool trigger) {
      if (!alive(self) || !alive(other)) return;
      Receivers(self, recv);
      if (trigger) {
        for (Component* c : recv)
          if (!c->destroyed() && c->isActiveAndEnabled()) c->OnTriggerEnter(other);
        return;
      }
      Collision col;
      col.collider = other;
      col.gameObject = other->gameObject();
      col.rigidbody = other->attachedRigidbody();
      if (pts)
        for (const ContactPoint& cp : *pts)
          col.contacts.push_back(flip ? ContactPoint{cp.point, -cp.normal, self, other}
                                      : ContactPoint{cp.point, cp.normal, self, other});
      for (Component* c : recv) {
        if (c->destroyed() || !c->isActiveAndEnabled()) continue;
        if (enter)
          c->OnCollisionEnter(col);
        else
          c->OnCollisionExit(col);
      }
    };
    for (auto& [k, p] : entered) {
      auto& pts = points[k];
      // Normals were stored from b towards a: right for a, flipped for b.
      deliver(p.a, p.b, &pts, false, true, p.trigger);
      deliver(p.b, p.a, &pts, true, true, p.trigger);
    }
    for (auto& [k, p] : exited) {
      // Triggers report only entering; the end of an overlap is dropped silently.
      if (p.trigger) continue;
      deliver(p.a, p.b, nullptr, false, false, false);
      deliver(p.b, p.a, nullptr, true, false, false);
    }
  }

  // Called when a collider leaves, so that no pair keeps its pointer. It also means that switching
  // a collider off raises no exit event, and a later contact counts as new.
  void ForgetPairsOf(Collider* c) {
    for (auto it = touching.begin(); it != touching.end();)
      if (it->second.a == c || it->second.b == c)
        it = touching.erase(it);
      else
        ++it;
  }
};

// ---- PhysicsWorld -----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>()) { impl_->world = &world; }

// Takes everything out of the Bullet world while the records still exist, then clears the handles.
// Components still registered at this point must be alive, since they are written to.
PhysicsWorld::~PhysicsWorld() {
  for (auto& [c, r] : impl_->colliders) {
    if (r->standalone) impl_->dyn.removeCollisionObject(r->standalone.get());
    c->handle_ = nullptr;
  }
  for (auto& [b, r] : impl_->bodies) {
    if (r->inWorld) impl_->dyn.removeRigidBody(r->body.get());
    b->handle_ = nullptr;
  }
}

// Created on first use, so there is one physics world per World and no setup call is needed.
PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (PhysicsWorld* p = world.GetSystem<PhysicsWorld>()) return *p;
  return *world.AddSystem(std::make_unique<PhysicsWorld>(world));
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
// Dynamic bodies ignore the gravity of the Bullet world and pick up the stored value at the next
// Sync.
void PhysicsWorld::setGravity(Vec3 g) {
  impl_->gravity = g;
  impl_->dyn.setGravity(Bt(g));
}

// Writes both directions: for layers 3 and 5, bit 5 of row 3 and bit 3 of row 5. Layer numbers
// wrap at 32, so 33 means 1.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  a &= 31;
  b &= 31;
  if (ignore) {
    impl_->layerMasks[a] &= ~(1u << b);
    impl_->layerMasks[b] &= ~(1u << a);
  } else {
    impl_->layerMasks[a] |= 1u << b;
    impl_->layerMasks[b] |= 1u << a;
  }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return (impl_->layerMasks[a & 31] >> (b & 31)) & 1u;
}

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

// Only registers; the Bullet side is made at the next step or query. A second call for the same
// collider changes nothing.
void PhysicsWorld::AddCollider(BoxCollider* c) {
  if (impl_->colliders.count(c)) return;
  auto rec = std::make_unique<ColliderRec>();
  rec->c = c;
  rec->seq = impl_->nextSeq++;
  impl_->order.push_back(rec.get());
  c->handle_ = rec.get();
  impl_->colliders[c] = std::move(rec);
  impl_->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(BoxCollider* c) {
  auto it = impl_->colliders.find(c);
  if (it == impl_->colliders.end()) return;
  ColliderRec* r = it->second.get();
  // Remembered now because Unhome clears it. The body must be rebuilt before the next step or
  // query, as its compound still points to the shape freed below.
  BodyRec* body = r->body;
  impl_->Unhome(r);
  if (body) impl_->structureDirty = true;
  // order holds plain pointers, so the entry has to go before the record is erased.
  impl_->order.erase(std::remove(impl_->order.begin(), impl_->order.end(), r), impl_->order.end());
  impl_->ForgetPairsOf(c);
  c->handle_ = nullptr;
  impl_->colliders.erase(it);
}

void PhysicsWorld::AddBody(RigidBody* b) {
  if (impl_->bodies.count(b)) return;
  auto rec = std::make_unique<BodyRec>();
  rec->b = b;
  rec->seq = impl_->nextSeq++;
  b->handle_ = rec.get();
  impl_->bodies[b] = std::move(rec);
  // Colliders already placed standalone under this body move into it.
  for (ColliderRec* r : impl_->order)
    if (!r->needsHome && !r->body && !r->c->isTrigger) {
      // Stops at the nearest RigidBody, as FindBodyFor does, so a collider below another, inner
      // body is left alone.
      for (GameObject* g = r->c->gameObject(); g; g = g->parent())
        if (RigidBody* rb = g->GetComponent<RigidBody>()) {
          if (rb == b) impl_->Unhome(r);
          break;
        }
    }
  impl_->structureDirty = true;
}

void PhysicsWorld::RemoveBody(RigidBody* b) {
  auto it = impl_->bodies.find(b);
  if (it == impl_->bodies.end()) return;
  BodyRec* rec = it->second.get();
  // A copy, because Unhome erases from the list being walked. The colliders find their new place,
  // normally standalone, at the next ResolveStructure.
  std::vector<ColliderRec*> kids = rec->children;
  for (ColliderRec* r : kids) impl_->Unhome(r);
  if (rec->inWorld) impl_->dyn.removeRigidBody(rec->body.get());
  if (rec->body) impl_->owners.erase(rec->body.get());
  b->handle_ = nullptr;
  impl_->bodies.erase(it);
  impl_->structureDirty = true;
}

// The order is fixed: Sync brings in the game's changes, the step uses them, WriteBack publishes
// the results, and event handlers then see transforms that are up to date. Zero as the maximum
// number of substeps makes Bullet take a single step of exactly dt.
void PhysicsWorld::FixedStep(float dt) {
  impl_->Sync();
  impl_->dyn.stepSimulation(dt, 0, dt);
  impl_->WriteBack();
  impl_->Events();
}

namespace {
// Filters in two stages: needsCollision sorts out whole objects, addSingleResult single children.
// Returning the unchanged m_closestHitFraction ignores a hit without shortening the ray, so boxes
// behind it can still be found.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  PhysicsWorld::Impl* impl;
  uint32_t mask;
  bool triggers;
  Vec3 origin;
  Collider* hitCollider = nullptr;
  RayCallback(PhysicsWorld::Impl* i, const btVector3& from, const btVector3& to, uint32_t m, bool t,
              Vec3 o)
      : ClosestRayResultCallback(from, to), impl(i), mask(m), triggers(t), origin(o) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* own = static_cast<Owner*>(o->getUserPointer());
    if (!own) return false;
    if (own->collider) {
      if (own->collider->c->isTrigger && !triggers) return false;
      return (mask >> (own->collider->c->gameObject()->layer() & 31)) & 1u;
    }
    return true;  // a body: its children are checked one by one below
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // For a compound, Bullet passes the child index in m_triangleIndex. A lone box has no shape
    // info, and ColliderOf does not need an index for it.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = impl->ColliderOf(r.m_collisionObject, child);
    if (!c) return m_closestHitFraction;
    if (!((mask >> (c->gameObject()->layer() & 31)) & 1u)) return m_closestHitFraction;
    // A ray that starts inside a box does not hit that box.
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
      // Tested in the box's local space, where rotation and scale drop out and the unscaled size
      // applies. With size (2, 2, 2) and center 0, a local origin of (0.5, 0, 0) is inside and
      // (1.5, 0, 0) is not.
      Vec3 l = box->transform().InverseTransformPoint(origin) - box->center;
      Vec3 h = box->size * 0.5f;
      if (std::fabs(l.x) <= h.x && std::fabs(l.y) <= h.y && std::fabs(l.z) <= h.z)
        return m_closestHitFraction;
    }
    hitCollider = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
};

// Collects colliders of the objects touching self, which may be reported as either side of a
// contact.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  PhysicsWorld::Impl* impl;
  uint32_t mask;
  bool triggers;
  const btCollisionObject* self;
  std::vector<Collider*> found;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    return o != self && o->getUserPointer() != nullptr;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    bool selfIs0 = w0->getCollisionObject() == self;
    const btCollisionObject* other = selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
    int idx = selfIs0 ? i1 : i0;
    Collider* c = impl->ColliderOf(other, idx);
    if (!c) return 0;
    if (c->isTrigger && !triggers) return 0;
    if (!((mask >> (c->gameObject()->layer() & 31)) & 1u)) return 0;
    // One collider can yield several contact points but is listed once.
    if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};
}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, bool hitTriggers) {
  impl_->Sync();
  float len = glm::length(direction);
  // A direction without length hits nothing. Whenever the result is false, hit is left as it was.
  if (len <= 0.0f) return false;
  Vec3 dir = direction / len;
  // Bullet needs a finite end point, so an unlimited ray is cut at 100000 units. The distance is a
  // fraction of this length: a hit at 0.25 of 20 units is 5 away.
  float dist = maxDistance >= kInfinity ? 1e5f : maxDistance;
  btVector3 from = Bt(origin), to = Bt(origin + dir * dist);
  RayCallback cb(impl_.get(), from, to, layerMask, hitTriggers, origin);
  impl_->dyn.rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.hitCollider) return false;
  hit.collider = cb.hitCollider;
  hit.point = Gl(cb.m_hitPointWorld);
  hit.normal = Gl(cb.m_hitNormalWorld);
  hit.distance = cb.m_closestHitFraction * dist;
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                   bool hitTriggers) {
  impl_->Sync();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
  OverlapCallback cb;
  cb.impl = impl_.get();
  cb.mask = layerMask;
  cb.triggers = hitTriggers;
  cb.self = &probe;
  impl_->dyn.contactTest(&probe, cb);
  // Registration order, so the result does not depend on how Bullet walks its broadphase.
  std::sort(cb.found.begin(), cb.found.end(),
            [&](Collider* a, Collider* b) { return impl_->SeqOf(a) < impl_->SeqOf(b); });
  return cb.found;
}

// ---- components -------------------------------------------------------------------------

RigidBody* Collider::attachedRigidbody() const {
  for (GameObject* g = gameObject(); g; g = g->parent())
    if (RigidBody* rb = g->GetComponent<RigidBody>()) return rb->isActiveAndEnabled() ? rb : nullptr;
  return nullptr;
}

Bounds BoxCollider::bounds() const {
  Transform& t = transform();
  Vec3 c = t.TransformPoint(center);
  glm::mat3 r = glm::mat3_cast(t.rotation());
  Vec3 h = glm::abs(size * t.lossyScale()) * 0.5f;
  Vec3 e{0.0f};
  // Each box axis adds its absolute share to the world axes. Size (2, 1, 1) turned 90 degrees
  // about Y has half sizes (1, 0.5, 0.5) and gives extents (0.5, 0.5, 1).
  for (int i = 0; i < 3; ++i) e += glm::abs(r[i]) * h[i];
  return {c, e};
}

void BoxCollider::OnEnable() { PhysicsWorld::Of(world()).AddCollider(this); }
void BoxCollider::OnDisable() { PhysicsWorld::Of(world()).RemoveCollider(this); }
// Registers the collider anew, so Home reads settings such as isTrigger again. It gets a new
// sequence number and its touching pairs are forgotten, so a contact that persists is reported as
// entered once more.
void BoxCollider::Refresh() {
  if (!isActiveAndEnabled()) return;
  PhysicsWorld& p = PhysicsWorld::Of(world());
  p.RemoveCollider(this);
  p.AddCollider(this);
}

// Null while the body is disabled or not yet built. Do not keep the pointer across a step or
// query, since BuildBody replaces the object. It must be cast back to btRigidBody, as BodyOf does.
void* PhysicsWorld::NativeBody(const RigidBody* rb) {
  auto* rec = static_cast<BodyRec*>(rb->handle_);
  return rec ? rec->body.get() : nullptr;
}
static btRigidBody* BodyOf(const RigidBody* rb) {
  return static_cast<btRigidBody*>(PhysicsWorld::NativeBody(rb));
}

void RigidBody::OnEnable() { PhysicsWorld::Of(world()).AddBody(this); }
void RigidBody::OnDisable() { PhysicsWorld::Of(world()).RemoveBody(this); }

// Only sets the flag; the next Sync notices the difference and rebuilds the body.
void RigidBody::setKinematic(bool on) { isKinematic = on; }
void RigidBody::setUseGravity(bool on) {
  useGravity = on;
  if (btRigidBody* b = BodyOf(this); b && !isKinematic) {
    PhysicsWorld& p = PhysicsWorld::Of(world());
    b->setGravity(on ? Bt(p.gravity()) : btVector3(0, 0, 0));
  }
}

// Reads as zero until the first step or query after enabling has built the Bullet body; until then
// the setters below have no effect.
Vec3 RigidBody::velocity() const {
  btRigidBody* b = BodyOf(this);
  return b ? Gl(b->getLinearVelocity()) : Vec3(0.0f);
}
void RigidBody::setVelocity(Vec3 v) {
  if (btRigidBody* b = BodyOf(this)) b->setLinearVelocity(Bt(v));
}
Vec3 RigidBody::angularVelocity() const {
  btRigidBody* b = BodyOf(this);
  return b ? Gl(b->getAngularVelocity()) : Vec3(0.0f);
}
void RigidBody::setAngularVelocity(Vec3 v) {
  if (btRigidBody* b = BodyOf(this)) b->setAngularVelocity(Bt(v));
}
void RigidBody::AddVelocityChange(Vec3 dv) {
  if (btRigidBody* b = BodyOf(this)) {
    b->setLinearVelocity(b->getLinearVelocity() + Bt(dv));
    // Bullet does not move a sleeping body, so the added velocity would otherwise wait until
    // something else woke it.
    b->activate(true);
  }
}
// Velocities are cleared first so that the body does not resume its old motion when it wakes.
// Kinematic bodies are left out, as they are kept permanently active.
void RigidBody::Sleep() {
  if (btRigidBody* b = BodyOf(this); b && !isKinematic) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}
void RigidBody::WakeUp() {
  if (btRigidBody* b = BodyOf(this)) b->activate(true);
}
bool RigidBody::IsSleeping() const {
  btRigidBody* b = BodyOf(this);
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace tz
