/*
 * Keeps the last pointer given to Set; Set(nullptr) clears it.
 */
#include "game/core/RunHud.h"

namespace tz {

namespace {
RunHud* registered = nullptr;
}  // namespace

RunHud* RunHud::Get() { return registered; }
void RunHud::Set(RunHud* hud) { registered = hud; }

}  // namespace tz
