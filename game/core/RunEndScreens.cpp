/*
 * One unowned pointer for the whole process: a later Set replaces it.
 */
#include "game/core/RunEndScreens.h"

namespace tz {

namespace {
RunEndScreens* registered = nullptr;
}  // namespace

RunEndScreens* RunEndScreens::Get() { return registered; }
void RunEndScreens::Set(RunEndScreens* screens) { registered = screens; }

}  // namespace tz
