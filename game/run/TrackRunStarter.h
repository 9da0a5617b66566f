// Starts a run on the track in scenes without the main page: publishes the segment pool and
// builds it (test tracks), or takes the one the loading scene built (the main scene until
// the main page starts runs), and when it is complete lays the track from the saved place,
// switches the hero on and sets the status `play`.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class CreatePoolTerrains;
class EnemyController;
class HeroController;
class TerrainController;

class TrackRunStarter : public Component {
  TZ_COMPONENT(TrackRunStarter)
 public:
  // The object carrying CreatePoolTerrains; empty: the registry's poolTerrains.
  GameObject* poolTerrains = nullptr;
  TerrainController* terrain = nullptr;
  HeroController* hero = nullptr;    // may start switched off; switched on with the run
  EnemyController* enemy = nullptr;  // the chaser, if the scene has one
  GameObject* panelGameGuide = nullptr;
  GameObject* poolOthers = nullptr;  // the airborne trail and pooled effects, if any
  bool runStarted = false;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  CreatePoolTerrains* Pool() const;
};

}  // namespace tz
