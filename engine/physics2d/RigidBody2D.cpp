/*
 * Ties the component's life to the planar world: enabling creates the Box2D body and disabling
 * destroys it. While body_ is null, forces and velocities set are ignored and the velocity reads
 * as zero.
 */
#include "engine/physics2d/RigidBody2D.h"

#include <box2d/box2d.h>

#include "engine/physics2d/Physics2DWorld.h"

namespace tz {

TZ_REFLECT(RigidBody2D) {
  t.Field("mass", &RigidBody2D::mass)
      .Field("gravityScale", &RigidBody2D::gravityScale)
      .Field("linearDamping", &RigidBody2D::linearDamping)
      .Field("isKinematic", &RigidBody2D::isKinematic)
      .Field("freezeRotation", &RigidBody2D::freezeRotation);
}

namespace {

b2Body* AsBody(void* p) { return static_cast<b2Body*>(p); }

}  // namespace

void RigidBody2D::OnEnable() { Physics2DWorld::Of(world()).AddBody(this); }
void RigidBody2D::OnDisable() {
  // GetSystem, unlike Of, does not create a physics world just to remove a body from it.
  if (auto* w = world().GetSystem<Physics2DWorld>()) w->RemoveBody(this);
}

void RigidBody2D::AddForce(Vec2 force) {
  auto* w = world().GetSystem<Physics2DWorld>();
  if (!body_ || !w) return;
  float upm = w->unitsPerMeter;
  // At 100 units per metre a force of 500 reaches Box2D as 5; the last argument wakes a sleeping
  // body.
  AsBody(body_)->ApplyForceToCenter(b2Vec2(force.x / upm, force.y / upm), true);
}

Vec2 RigidBody2D::velocity() const {
  auto* w = world().GetSystem<Physics2DWorld>();
  if (!body_ || !w) return Vec2(0.0f);
  b2Vec2 v = AsBody(body_)->GetLinearVelocity();
  return {v.x * w->unitsPerMeter, v.y * w->unitsPerMeter};
}

void RigidBody2D::setVelocity(Vec2 v) {
  auto* w = world().GetSystem<Physics2DWorld>();
  if (!body_ || !w) return;
  AsBody(body_)->SetLinearVelocity(b2Vec2(v.x / w->unitsPerMeter, v.y / w->unitsPerMeter));
  AsBody(body_)->SetAwake(true);
}

}  // namespace tz
