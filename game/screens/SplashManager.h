// The splash screen's marker component: it has no behaviour; the loading scene carries it on
// its splash picture.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class SplashManager : public Component {
  TZ_COMPONENT(SplashManager)
};

void RegisterLoadingScreenTypes();

}  // namespace tz
