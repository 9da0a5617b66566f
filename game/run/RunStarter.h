// Stands in for the main page in scenes without it (the flat test ground, the main scene
// until the page lands): hands the scene's head-up pieces to the registry, starts a run as
// soon as the scene is up (the run reset, the hero's and the chaser's start, the status
// `play`) unless a track starter begins it once its pool is built, and opens the pause
// dialog with the back key during a run.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class HeroController;
class EnemyController;
class TerrainController;
class Text;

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
  Text* textScorePlay = nullptr;  // the head-up score and coin counts
  Text* textCoinPlay = nullptr;
  GameObject* mesPauseGame = nullptr;  // the pause dialog the back key opens, if any
  bool autoStart = true;               // false: a TrackRunStarter begins the run

  void Start() override;
  void LateUpdate() override;
};

}  // namespace tz
