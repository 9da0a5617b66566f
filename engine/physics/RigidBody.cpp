/*
 * Forwards velocity, sleep and wake calls to the Bullet body while handle_ is set, and otherwise
 * keeps their effect in the pending velocities and sleeping_. Enabling adds the component to the
 * PhysicsWorld and disabling removes it. Kinematic bodies are neither put to sleep nor woken here.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace tz {

using namespace physics_records;

TZ_REFLECT(RigidBody) {
  t.Field("mass", &RigidBody::mass)
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("freezeRotation", &RigidBody::freezeRotation)
      .Field("freezePositionZ", &RigidBody::freezePositionZ)
      .Field("friction", &RigidBody::friction)
      .Field("continuousStep", &RigidBody::continuousStep);
}

namespace {
BodyRec* BodyOf(void* handle) { return static_cast<BodyRec*>(handle); }
}  // namespace

// Until then the other methods still go by the record's old kinematic flag.
void RigidBody::setKinematic(bool on) { isKinematic = on; }  // applied at the next sync

void RigidBody::setUseGravity(bool on) {
  // An unchanged value returns early, so repeated calls do not keep waking a resting body.
  if (useGravity == on) return;
  useGravity = on;
  if (auto* b = BodyOf(handle_))
    if (!b->kinematic) b->bt->activate(true);
}

Vec3 RigidBody::velocity() const {
  if (auto* b = BodyOf(handle_)) return ToVec(b->bt->getLinearVelocity());
  return pendingVelocity_;
}

void RigidBody::setVelocity(Vec3 v) {
  if (auto* b = BodyOf(handle_)) {
    b->bt->setLinearVelocity(ToBt(v));
    if (!b->kinematic) {
      sleeping_ = false;
      b->bt->activate(true);
    }
  } else {
    pendingVelocity_ = v;
  }
}

Vec3 RigidBody::angularVelocity() const {
  if (auto* b = BodyOf(handle_)) return ToVec(b->bt->getAngularVelocity());
  return pendingAngularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 v) {
  if (auto* b = BodyOf(handle_)) {
    b->bt->setAngularVelocity(ToBt(v));
    if (!b->kinematic) {
      sleeping_ = false;
      b->bt->activate(true);
    }
  } else {
    pendingAngularVelocity_ = v;
  }
}

// Before the body joins, changes add up in pendingVelocity_: 2 and then 3 give 5.
void RigidBody::AddVelocityChange(Vec3 dv) { setVelocity(velocity() + dv); }

void RigidBody::Sleep() {
  sleeping_ = true;
  if (auto* b = BodyOf(handle_)) {
    if (b->kinematic) {
      sleeping_ = false;
      return;
    }
    b->bt->setLinearVelocity(btVector3(0, 0, 0));
    b->bt->setAngularVelocity(btVector3(0, 0, 0));
    // Forced, because Bullet ignores a plain setActivationState on a body whose deactivation is
    // disabled.
    b->bt->forceActivationState(ISLAND_SLEEPING);
  } else {
    pendingVelocity_ = pendingAngularVelocity_ = Vec3(0.0f);
  }
}

void RigidBody::WakeUp() {
  sleeping_ = false;
  if (auto* b = BodyOf(handle_))
    if (!b->kinematic) b->bt->activate(true);
}

bool RigidBody::IsSleeping() const {
  // Bullet also sleeps and wakes bodies by itself, so its state decides here, not sleeping_.
  if (auto* b = BodyOf(handle_))
    return !b->kinematic && b->bt->getActivationState() == ISLAND_SLEEPING;
  return sleeping_;
}

void RigidBody::OnEnable() { PhysicsWorld::Of(world()).AddBody(this); }

void RigidBody::OnDisable() {
  // GetSystem, unlike Of, does not make a physics world just to leave it.
  if (auto* p = world().GetSystem<PhysicsWorld>()) p->RemoveBody(this);
}

}  // namespace tz
