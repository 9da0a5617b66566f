// What the registry and the hero ask of the run's head-up display, which belongs to the
// screens module above them: the power-up timer panels, the points pop-up and the lock of the
// head-start button. The screens register the implementation with their types; without one (a
// build of the lower modules alone) nothing is shown, and a flight lasts until its remover is
// called since no panel times it.
#pragma once
#include "engine/core/Object.h"
#include "game/core/GameEnums.h"

namespace tz {

struct Sprite;

class RunHud {
 public:
  virtual ~RunHud() = default;

  // Opens the timer panel of a power-up kind in the first free slot, or opens again and
  // restarts (a newly drawn duration) the one that shows.
  virtual void ShowPowerUp(TypeItems kind, Sprite* icon) = 0;
  // Whether the scene has the panels' container (without it no panel times a power-up).
  virtual bool HasPowerUpPanels() const = 0;
  // Whether a timer panel of that kind shows (a closing one included).
  virtual bool ShowsPowerUp(TypeItems kind) const = 0;
  // Runs out every panel of that kind now, so it closes and ends its power-up; false when
  // none showed.
  virtual bool EndPowerUp(TypeItems kind) = 0;
  // A "+N" pop-up copied under `parent` at local `location`, destroyed after `seconds`.
  virtual void ShowAddPoint(int points, Vec3 location, GameObject* parent, float seconds) = 0;
  // Shows or hides the lock picture of the in-run head-start button.
  virtual void SetHeadStartLock(bool locked) = 0;

  // The registered display (null until one is set); the caller keeps it alive.
  static RunHud* Get();
  static void Set(RunHud* hud);
};

}  // namespace tz
