// Rigid-body physics for the game, on Bullet (which no file outside this module includes).
//
// Components: BoxCollider (solid or trigger) and RigidBody. A collider without a RigidBody
// on its object (or on an ancestor) is static or moved by the game; a RigidBody makes the
// colliders of its object one body (dynamic, or kinematic when moved by the game).
// The PhysicsWorld is a System: after each FixedUpdate pass it copies transforms set by the
// game into Bullet, steps, writes dynamic bodies back, and sends contact enter/exit and
// trigger enter events to every component on the objects involved.
// Switched-off objects leave the physics world (OnDisable) and come back (OnEnable).
#pragma once
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace tz {

void RegisterPhysicsTypes();

}  // namespace tz
