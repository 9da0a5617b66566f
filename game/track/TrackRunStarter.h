// Starts a run on the track in scenes without the loading scene and the main page (test
// tracks): publishes the segment pool, builds it, and when it is complete lays the track
// from the saved place, switches the hero on and sets the status `play`.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class HeroController;
class TerrainController;

class TrackRunStarter : public Component {
  TZ_COMPONENT(TrackRunStarter)
 public:
  GameObject* poolTerrains = nullptr;  // the object carrying CreatePoolTerrains
  TerrainController* terrain = nullptr;
  HeroController* hero = nullptr;      // may start switched off; switched on with the run
  GameObject* panelGameGuide = nullptr;
  GameObject* poolOthers = nullptr;    // the airborne trail and pooled effects, if any
  bool runStarted = false;

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace tz
