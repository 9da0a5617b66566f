// Registers the world-look components (curved world, fog, sky, fence lights, shadows, the
// far-city backdrop and the small effect helpers) with the type registry.
#pragma once

namespace tz {

void RegisterWorldLookTypes();

}  // namespace tz
