// The track's piece of the client's dumps ("track": the stream's counters, the pool's
// progress and the laid segments).
#pragma once

namespace tz {

void RegisterTrackScriptHooks();

}  // namespace tz
