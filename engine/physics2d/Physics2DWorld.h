// The planar world, a System: after each FixedUpdate pass it takes over placements the game
// changed, steps once and writes the dynamic bodies back.
#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace tz {

class BoxCollider2D;
class RigidBody2D;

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

}  // namespace tz
