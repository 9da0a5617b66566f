// The save-me dialog after a crash: a continue for keys, whose price doubles with every
// continue in the same run, with three seconds to decide on a radial countdown counted in
// fixed physics steps. Letting it run out or tapping the backdrop ends the run.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace tz {

class MessageSaveMe : public Component {
  TZ_COMPONENT(MessageSaveMe)
 public:
  Image* iconCooldown = nullptr;
  Text* textKey = nullptr;
  Text* totalTextKey = nullptr;
  int timeCooldown = 3;
  bool mesShow = false;
  int totalTime = 0;
  int tunTime = 0;
  GameObject* butShareVideo = nullptr;
  Text* textSaveMe = nullptr;
  Text* textButUpVideo = nullptr;

  void StartShowMessage();
  void FixedUpdate() override;
  void ButtonSaveMeClick();
  void PanelOutsideClick();
  // The end of the close animation.
  void HideMessageBox();
};

}  // namespace tz
