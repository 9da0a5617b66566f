/*
 * Joins the planar physics world when enabled and leaves it when disabled.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include "engine/physics2d/Physics2DWorld.h"

namespace tz {

TZ_REFLECT(BoxCollider2D) {
  t.Field("size", &BoxCollider2D::size)
      .Field("offset", &BoxCollider2D::offset)
      .Field("friction", &BoxCollider2D::friction);
}

void BoxCollider2D::OnEnable() { Physics2DWorld::Of(world()).AddCollider(this); }
void BoxCollider2D::OnDisable() {
  // The world may be absent, and then there is nothing to leave.
  if (auto* w = world().GetSystem<Physics2DWorld>()) w->RemoveCollider(this);
}

}  // namespace tz
