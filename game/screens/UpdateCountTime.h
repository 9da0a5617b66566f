// One number of the pause dialog's count: its animation calls UpdateValueCount once per number
// while the game clock is stopped; after the last one it restarts the clock, closes the panel
// and destroys itself.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace tz {

class UpdateCountTime : public Component {
  TZ_COMPONENT(UpdateCountTime)
 public:
  GameObject* parentMe = nullptr;
  int timeBegin = 3;
  Text* myText = nullptr;

  void Start() override;
  void UpdateValueCount();
};

}  // namespace tz
