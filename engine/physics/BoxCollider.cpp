/*
 * Registers an enabled box with the world's physics and computes the axis-aligned bounds that
 * enclose it once scaled and rotated.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsWorld.h"

namespace tz {

TZ_REFLECT(BoxCollider) {
  t.Base<Collider>();
  t.Field("size", &BoxCollider::size).Field("center", &BoxCollider::center);
}

Bounds BoxCollider::bounds() const {
  const Transform& t = transform();
  Quat r = t.rotation();
  Vec3 s = t.lossyScale();
  Vec3 h = glm::abs(size * s) * 0.5f;
  glm::mat3 m = glm::mat3_cast(r);
  Bounds b;
  b.center = t.position() + r * (s * center);
  // Each rotated half-axis adds its absolute reach: half sizes of 1 turned 45 degrees about z
  // reach about 1.41 in x and y.
  b.extents = glm::abs(m[0]) * h.x + glm::abs(m[1]) * h.y + glm::abs(m[2]) * h.z;
  return b;
}

void BoxCollider::OnEnable() { PhysicsWorld::Of(world()).AddCollider(this); }

void BoxCollider::OnDisable() {
  if (auto* p = world().GetSystem<PhysicsWorld>()) p->RemoveCollider(this);
}

void BoxCollider::Refresh() {
  // Read again at the next query (a step compares them anyway).
  PhysicsWorld::MarkColliderDirty(handle_);
}

}  // namespace tz
