// Clearing around the hero: after a continue or a crash taken by the hoverboard, the
// obstacles and pickups near the hero go, so the run resumes on a free track.
#pragma once
#include "engine/core/Math.h"

namespace tz {

class World;

struct ClearAroundHero {
  // Every collider within `range` of `center`: an obstacle collider (BarrierInformation with
  // its parent set and not never-destroy) switches its parent obstacle off and resets its
  // BarrierController; a pickup (ItemInformation other than the gate and tunnel markers) is
  // reset and switched off. Returns how many objects were switched off.
  static int Clear(World& world, Vec3 center, float range);
};

}  // namespace tz
