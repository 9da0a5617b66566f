/*
 * Calls StaticType on both planar components, so one call covers them.
 */
#include "engine/physics2d/Physics2D.h"

namespace tz {

void RegisterPhysics2DTypes() {
  BoxCollider2D::StaticType();
  RigidBody2D::StaticType();
}

}  // namespace tz
