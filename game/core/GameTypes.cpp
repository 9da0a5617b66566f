#include "game/GameTypes.h"

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Widgets.h"

namespace tz::game {

void RegisterGameTypes() {
  RegisterUiTypes();
  RegisterAnimTypes();
  RegisterAudioTypes();
}

}  // namespace tz::game
