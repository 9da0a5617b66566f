// Starts a run as soon as the scene is up: the run reset, the hero's start and the status
// `play`. Scenes without the main page (the flat test ground) use it.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class HeroController;

class RunStarter : public Component {
  TZ_COMPONENT(RunStarter)
 public:
  HeroController* hero = nullptr;
  GameObject* panelGameGuide = nullptr;  // handed to the registry at start
  void Start() override;
};

}  // namespace tz
