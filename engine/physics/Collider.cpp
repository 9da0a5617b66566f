/*
 * Finds the body a collider belongs to by walking up from its own object, so the nearest enabled,
 * undestroyed one wins.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/RigidBody.h"

namespace tz {

TZ_REFLECT(Collider) { t.Field("isTrigger", &Collider::isTrigger); }

RigidBody* Collider::attachedRigidbody() const {
  for (const GameObject* g = gameObject(); g; g = g->parent()) {
    for (const auto& c : g->components()) {
      if (c->destroyed() || !c->enabled()) continue;
      if (auto* rb = CastComponent<RigidBody>(c.get())) return rb;
    }
  }
  return nullptr;
}

}  // namespace tz
