// A box of a planar body: the body of the RigidBody2D on its object, or a static body (a floor)
// without one. Size and offset are read when the collider joins the world (switch it off and
// on to change).
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class BoxCollider2D : public Component {
  TZ_COMPONENT(BoxCollider2D)
 public:
  Vec2 size{1.0f};
  Vec2 offset{0.0f};
  float friction = 0.0f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2DWorld;
  void* fixture_ = nullptr;
  void* ownBody_ = nullptr;  // the static body of a collider without a RigidBody2D
};

}  // namespace tz
