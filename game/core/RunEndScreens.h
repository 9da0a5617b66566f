// The steps at the end of a run and at its turns that belong to the screens module above the
// registry, the track and the hero: the save-me offer, the game-over sequence, the reward
// popup and the bonus-road banner. The screens register the implementation with their types;
// the same steps stay registry operations by name (`Modules::AddOperation`) for scripts.
#pragma once
#include <string>

namespace tz {

class RunEndScreens {
 public:
  virtual ~RunEndScreens() = default;

  // Fills and starts the save-me dialog (`Modules::mesSaveMeBox`, already switched on).
  virtual void StartSaveMe() = 0;
  // The game-over sequence (advert pace, saved place, coins, then the next page).
  virtual void HandleGameOver() = 0;
  // The reward popup: pays `amount` of reward kind `kind` (1 keys .. 4 score boosters).
  virtual void BonusMissionsChallenge(int kind, const std::string& title, int amount) = 0;
  // The bonus-road banner of that kind.
  virtual void ShowMessageBonusRoad(int kind) = 0;

  // The registered screens (null until they are set); the caller keeps them alive.
  static RunEndScreens* Get();
  static void Set(RunEndScreens* screens);
};

}  // namespace tz
