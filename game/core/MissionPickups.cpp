/*
 * Holds the registered progress object as a plain pointer and never deletes it.
 */
#include "game/core/MissionPickups.h"

namespace tz {

namespace {
MissionPickups* registered = nullptr;
}

MissionPickups* MissionPickups::Get() { return registered; }
void MissionPickups::Set(MissionPickups* pickups) { registered = pickups; }

}  // namespace tz
