// A box collider, solid or trigger: its size and centre in its object's frame.
#pragma once
#include "engine/physics/Collider.h"

namespace tz {

class BoxCollider : public Collider {
  TZ_COMPONENT(BoxCollider)
 public:
  Vec3 size{1.0f};
  Vec3 center{0.0f};
  Bounds bounds() const override;
  void OnEnable() override;
  void OnDisable() override;
  BoxCollider() = default;
  BoxCollider(const BoxCollider& o) : Collider(o), size(o.size), center(o.center) {
    isTrigger = o.isTrigger;
  }
  BoxCollider& operator=(const BoxCollider& o) {
    Collider::operator=(o);
    isTrigger = o.isTrigger;
    size = o.size;
    center = o.center;
    return *this;
  }
  // Call after changing size, centre or the trigger flag at run time for a query to see the
  // change before the next step (a step notices it by itself).
  void Refresh();
};

}  // namespace tz
