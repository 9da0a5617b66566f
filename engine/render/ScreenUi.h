// The user interface of the frame: the UI side fills `drawList` each frame (in reference
// pixels), the client hands it to the renderer after the world is drawn.
#pragma once
#include "engine/core/World.h"
#include "engine/ui/UiDrawList.h"

namespace tz {

class ScreenUi : public System {
 public:
  static ScreenUi& Of(World& world);  // made on first use
  UiDrawList drawList;
};

}  // namespace tz
