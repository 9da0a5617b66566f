// The head-up display's pieces of the client's dumps ("panels", "buttons", "pause") and the
// script's call names "pause.NAME", "panel.KIND.NAME", "button.CODE.NAME".
#pragma once

namespace tz {

void RegisterScreensInspect();

}  // namespace tz
