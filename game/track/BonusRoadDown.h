#pragma once
#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"

namespace tz {

// A bonus-road tile that dips when the hero lands on it, comes back, then drops away.
class BonusRoadDown : public Component {
  TZ_COMPONENT(BonusRoadDown)
 public:
  GameObject* parentTran = nullptr;
  Vec2 timeFall{0.1f, 0.5f};
  float timeDownStart = 0.2f, speedDownStart = 16.0f;
  float timeDownEnd = 0.4f, speedDownEnd = 8.0f;
  float timeDownTrap = 2.0f, speedDownTrap = 70.0f;
  int percentPlay = 100;
  bool statusRun = false;
  float runStart = 0.0f, runEnd = 0.0f, runTrap = 0.0f;
  bool startRunStart = false, startRunEnd = false, startRunTrap = false;

  void OnEnable() override;
  void OnCollisionEnter(const Collision& c) override;
  void Update() override;
  bool GetStatusTrap() const { return startRunTrap; }
  // Timed call by name: the drop.
  void StartTrap();
};

}  // namespace tz
