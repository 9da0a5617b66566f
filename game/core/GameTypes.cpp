#include "game/GameTypes.h"

#include "engine/ui/Widgets.h"

namespace tz::game {

void RegisterGameTypes() {
  RegisterUiTypes();
}

}  // namespace tz::game
