// A planar body: the BoxCollider2Ds of its own object, moved by the planar world's steps.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class RigidBody2D : public Component {
  TZ_COMPONENT(RigidBody2D)
 public:
  float mass = 1.0f;
  float gravityScale = 0.0f;
  float linearDamping = 0.0f;
  bool isKinematic = false;
  bool freezeRotation = true;

  // A force for the next step, in transform units x mass / s^2 (cleared after the step).
  void AddForce(Vec2 force);
  Vec2 velocity() const;
  void setVelocity(Vec2 v);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2DWorld;
  void* body_ = nullptr;
  Vec2 lastWritten_{0.0f};  // the position the world last gave the transform
};

}  // namespace tz
