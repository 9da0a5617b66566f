// Registers the shop and mystery-box components.
#pragma once

namespace tz {
void RegisterProgressionTypes();
}  // namespace tz
