// Registers the head-up display's components (timer panels, item buttons, the count-up
// text, the panel effect), the pause dialog's and the screens' dump and call hooks.
#pragma once

namespace tz {

void RegisterInRunScreenTypes();

}  // namespace tz
