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
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/RigidBody2D.h"

namespace tz {

void RegisterPhysics2DTypes();

}  // namespace tz
