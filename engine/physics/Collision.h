// What contact events carry: the contact points and the other side of a collision.
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace tz {

class Collider;
class GameObject;
class RigidBody;

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // pointing from the other collider to this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a component receives in OnCollisionEnter / OnCollisionExit.
struct Collision {
  Collider* collider = nullptr;        // the other collider
  GameObject* gameObject = nullptr;    // the other collider's object
  RigidBody* rigidbody = nullptr;      // the other body, if any
  std::vector<ContactPoint> contacts;  // empty on exit
};

}  // namespace tz
