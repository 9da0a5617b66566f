/*
 * Holds the one registered room client, without owning it; Set(nullptr) unregisters it.
 */
#include "game/runner/RaceRoom.h"

namespace tz {

namespace {
RaceRoom* registered = nullptr;
}  // namespace

RaceRoom* RaceRoom::Get() { return registered; }
void RaceRoom::Set(RaceRoom* room) { registered = room; }

}  // namespace tz
