// Registers the physics components with the reflection tables.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace tz {

void RegisterPhysicsTypes() {
  Collider::StaticType();
  BoxCollider::StaticType();
  RigidBody::StaticType();
}

}  // namespace tz
