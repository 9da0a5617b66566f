/*
 * Gives SplashManager a reflection without fields and calls StaticType on the loading screen's
 * components in one place.
 */
#include "game/screens/SplashManager.h"

#include "game/screens/DebugController.h"
#include "game/screens/LoadController.h"
#include "game/screens/TextLoading.h"

namespace tz {

TZ_REFLECT(SplashManager) {}

void RegisterLoadingScreenTypes() {
  LoadController::StaticType();
  TextLoading::StaticType();
  DebugController::StaticType();
  SplashManager::StaticType();
}

}  // namespace tz
