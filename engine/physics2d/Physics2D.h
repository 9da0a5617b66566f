// Planar rigid bodies for user-interface pieces that settle under a push (the in-run timer
// panels and item buttons), on Box2D, which no file outside this module includes.
//
// Bodies live in the x-y plane of their objects' world positions (z is left alone), in the
// same units as the transforms (reference pixels for the UI); `Physics2DWorld::unitsPerMeter`
// maps them onto Box2D's metres. A RigidBody2D makes the BoxCollider2Ds of its own object one
// body; a BoxCollider2D without one is a static body (a floor). The world is a System: after
// each FixedUpdate pass it takes over placements the game changed, steps once and writes the
// dynamic bodies back.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace tz {

class RigidBody2D;

// Size and offset are read when the collider joins the world (switch it off and on to change).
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

class Physics2DWorld : public System {
 public:
  explicit Physics2DWorld(World& world);
  ~Physics2DWorld() override;
  // The world's planar physics, made on first use.
  static Physics2DWorld& Of(World& world);

  float unitsPerMeter = 100.0f;
  Vec2 gravity() const;
  // Transform units / s^2; 10 metres (1000 units at the default scale) downwards unless set.
  void setGravity(Vec2 g);
  size_t bodyCount() const;

  void FixedStep(float dt) override;

  void AddBody(RigidBody2D* b);
  void RemoveBody(RigidBody2D* b);
  void AddCollider(BoxCollider2D* c);
  void RemoveCollider(BoxCollider2D* c);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

void RegisterPhysics2DTypes();

}  // namespace tz
