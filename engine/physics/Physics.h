// Rigid-body physics for the game, on Bullet (which no file outside this module includes).
//
// Components: BoxCollider (solid or trigger) and RigidBody. A collider without a RigidBody
// on its object (or on an ancestor) is static or moved by the game; a RigidBody makes the
// colliders of its object one body (dynamic, or kinematic when moved by the game).
// The PhysicsWorld is a System: after each FixedUpdate pass it copies transforms set by the
// game into Bullet, steps, writes dynamic bodies back, and sends contact enter/exit and
// trigger enter events to every component on the objects involved.
// Switched-off objects leave the physics world (OnDisable) and come back (OnEnable).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace tz {

class RigidBody;
class PhysicsWorld;

struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half sizes
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
};

class Collider : public Component {
  TZ_COMPONENT(Collider)
 public:
  bool isTrigger = false;
  // World-space axis-aligned bounds.
  virtual Bounds bounds() const { return {}; }
  RigidBody* attachedRigidbody() const;

  // Copies carry the settings, never the physics record: a copy of a collider that is in the
  // physics world (a clone of a live pickup) must join the world on its own, not share and
  // later free the original's record.
  Collider() = default;
  Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger) {}
  Collider& operator=(const Collider& o) {
    Component::operator=(o);
    isTrigger = o.isTrigger;
    return *this;
  }

 protected:
  friend class PhysicsWorld;
  void* handle_ = nullptr;  // owned by the PhysicsWorld
};

class BoxCollider : public Collider {
  TZ_COMPONENT(BoxCollider)
 public:
  Vec3 size{1.0f};
  Vec3 center{0.0f};
  Bounds bounds() const override;
  void OnEnable() override;
  void OnDisable() override;
  BoxCollider() = default;
  BoxCollider(const BoxCollider& o) : Collider(o), size(o.size), center(o.center) {
    isTrigger = o.isTrigger;
  }
  BoxCollider& operator=(const BoxCollider& o) {
    Collider::operator=(o);
    isTrigger = o.isTrigger;
    size = o.size;
    center = o.center;
    return *this;
  }
  // Call after changing size, centre or the trigger flag at run time for a query to see the
  // change before the next step (a step notices it by itself).
  void Refresh();
};

class RigidBody : public Component {
  TZ_COMPONENT(RigidBody)
 public:
  float mass = 1.0f;
  bool isKinematic = false;
  bool useGravity = true;
  bool interpolate = false;  // kept for the renderer; the simulation is unaffected
  bool freezeRotation = true;
  // Sliding friction of the body's colliders (multiplied with the other side's 0.5); the
  // hero uses 0 so ground that moves under it does not drag it along.
  float friction = 0.5f;
  // Contacts never move the body along z (the game alone places it there): the runner stays
  // at its depth however an obstacle's slope pushes it.
  bool freezePositionZ = false;
  // A move longer than this in one step is swept through the world first and stops where
  // the body's solid boxes first run into something (0: never swept). A fast fall would
  // otherwise carry the body deep into, or through, a thin floor within a single step.
  float continuousStep = 0.0f;

  RigidBody() = default;
  RigidBody(const RigidBody& o) : Component(o) { *this = o; }
  RigidBody& operator=(const RigidBody& o) {
    Component::operator=(o);
    mass = o.mass;
    isKinematic = o.isKinematic;
    useGravity = o.useGravity;
    interpolate = o.interpolate;
    freezeRotation = o.freezeRotation;
    friction = o.friction;
    freezePositionZ = o.freezePositionZ;
    continuousStep = o.continuousStep;
    return *this;
  }

  void setKinematic(bool on);
  void setUseGravity(bool on);
  void setInterpolate(bool on) { interpolate = on; }
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 v);
  // An instant change of velocity (mass ignored).
  void AddVelocityChange(Vec3 dv);
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void* handle_ = nullptr;
  bool sleeping_ = false;  // put to sleep by Sleep() and not woken since
  // Velocities set while the body is not in the physics world, applied when it joins.
  Vec3 pendingVelocity_{0.0f};
  Vec3 pendingAngularVelocity_{0.0f};
};

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // pointing from the other collider to this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a component receives in OnCollisionEnter / OnCollisionExit.
struct Collision {
  Collider* collider = nullptr;        // the other collider
  GameObject* gameObject = nullptr;    // the other collider's object
  RigidBody* rigidbody = nullptr;      // the other body, if any
  std::vector<ContactPoint> contacts;  // empty on exit
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
};

constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr float kInfinity = 1e30f;

class PhysicsWorld : public System {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  // The world's physics, made on first use.
  static PhysicsWorld& Of(World& world);

  Vec3 gravity() const;
  void setGravity(Vec3 g);
  // Which layers collide with which (all pairs by default).
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool LayersCollide(int a, int b) const;

  // Closest hit along the ray within maxDistance (kInfinity: unbounded), on the layers of
  // the mask. Triggers are ignored unless hitTriggers.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
               uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  // Every enabled collider whose shape meets the sphere.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers,
                                       bool hitTriggers = true);

  void FixedStep(float dt) override;
  // While the world profiles its systems (World::profileSystems, benchmarks): the wall time
  // of the ray casts and overlap queries made outside a step (those inside one are part of
  // the step's own time), so that a frame's physics cost counts its queries too.
  double querySeconds() const;

  // Used by the components.
  void AddCollider(BoxCollider* c);
  void RemoveCollider(BoxCollider* c);
  void AddBody(RigidBody* b);
  void RemoveBody(RigidBody* b);
  size_t colliderCount() const;

  struct Impl;
  // The Bullet body behind a component (for this module's own code).
  static void* NativeBody(const RigidBody* rb);

 private:
  std::unique_ptr<Impl> impl_;
};

void RegisterPhysicsTypes();

}  // namespace tz
