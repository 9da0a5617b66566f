// The head-up display's pieces of the client's dumps ("panels", "buttons", "pause", the main page's
// "page", "layer", "dialogs") and the script's call names "pause.NAME", "panel.KIND.NAME",
// "button.CODE.NAME".
#pragma once

namespace tz {

void RegisterScreensScriptHooks();

}  // namespace tz
