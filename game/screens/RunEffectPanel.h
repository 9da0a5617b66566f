// The open-and-close effect of a full-screen panel.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

// Opens a full-screen panel when it starts and destroys it after `timeRun` seconds.
class RunEffectPanel : public Component {
  TZ_COMPONENT(RunEffectPanel)
 public:
  bool startOpen = true;
  float timeRun = 1.1f;

  void Start() override;
  void CallClose();
  void DestroyPanelEffect();
};

}  // namespace tz
