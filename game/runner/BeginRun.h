// The one start of a run that the run starters and the bot share.
#pragma once

namespace tz {

class HeroController;
class EnemyController;
class TerrainController;

// A run from its start: the run reset, the track laid from the saved place (when there is a
// track), the hero switched on and started, the chaser restarted, the status `play`. Any of
// the three may be null.
void BeginRun(HeroController* hero, EnemyController* enemy, TerrainController* terrain);

}  // namespace tz
