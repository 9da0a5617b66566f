// Starts a run as soon as the scene is up: the run reset, the hero's start and the status
// `play`. Scenes without the main page (the flat test ground) use it.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class HeroController;
class EnemyController;

class RunStarter : public Component {
  TZ_COMPONENT(RunStarter)
 public:
  HeroController* hero = nullptr;
  GameObject* panelGameGuide = nullptr;  // handed to the registry at start
  EnemyController* enemy = nullptr;      // the chaser, restarted with the hero
  // The head-up display's panel containers and templates, handed to the registry at start.
  GameObject* containMesItems = nullptr;
  GameObject* containButtonBuy = nullptr;
  GameObject* containEffectAddPoint = nullptr;
  GameObject* panelShowEatItemsLeft = nullptr;
  GameObject* panelShowEatItemsRight = nullptr;
  GameObject* panelEffectAddPoint = nullptr;
  GameObject* itemMagnet = nullptr;
  void Start() override;
};

}  // namespace tz
