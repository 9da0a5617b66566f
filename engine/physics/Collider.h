// A collider of the physics world: its trigger flag, its world bounds and the body it belongs
// to. BoxCollider is the shape there is.
#pragma once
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

}  // namespace tz
