// The physics world (a System on Bullet): steps the bodies, sends contact and trigger events,
// and answers ray casts and overlap queries on named layers.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace tz {

class BoxCollider;
class RigidBody;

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
  // Several rays at once, each answered as Raycast answers it (hits[i].collider null: no
  // hit), from one broadphase pass over the rays' common bounds: for rays cast near each
  // other, such as a few probes ahead of the hero.
  struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f};
    float maxDistance = kInfinity;
  };
  void RaycastEach(const std::vector<Ray>& rays, std::vector<RaycastHit>& hits,
                   uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  // Every enabled collider whose shape meets the sphere.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers,
                                       bool hitTriggers = true);

  // Queries made while a QueryBatch lives share the sync of its first query: for a caller
  // that asks several questions in a row and changes nothing the physics mirrors between
  // them (no transform, body or collider). Batches nest; a step ends the sharing.
  class QueryBatch {
   public:
    explicit QueryBatch(PhysicsWorld& physics);
    ~QueryBatch();
    QueryBatch(const QueryBatch&) = delete;
    QueryBatch& operator=(const QueryBatch&) = delete;

   private:
    PhysicsWorld& physics_;
  };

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
  // A registered collider's record is read again at the next query (BoxCollider::Refresh).
  static void MarkColliderDirty(void* colliderHandle);

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tz
