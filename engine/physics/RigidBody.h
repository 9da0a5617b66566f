// A rigid body: makes the colliders of its object (and its children) one body, dynamic or
// kinematic, with gravity, velocities and sleep.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class PhysicsWorld;

class RigidBody : public Component {
  TZ_COMPONENT(RigidBody)
 public:
  float mass = 1.0f;
  bool isKinematic = false;
  bool useGravity = true;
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
    freezeRotation = o.freezeRotation;
    friction = o.friction;
    freezePositionZ = o.freezePositionZ;
    continuousStep = o.continuousStep;
    return *this;
  }

  void setKinematic(bool on);
  void setUseGravity(bool on);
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

}  // namespace tz
