// A random source of a look component's own, seeded from its object's id (given in creation
// order, so a run looks the same every time). The look's draws never change the sequence the
// game's rules draw from: switching the curved world off does not change a run.
#pragma once
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace tz {

inline Random LookRandom(const Component& c) {
  uint64_t id = c.gameObject() ? c.gameObject()->instanceId() : 0;
  return Random(0x9E3779B97F4A7C15ull ^ (id * 2654435761ull + 7));
}

}  // namespace tz
