#include "game/track/TerrainInformation.h"

namespace tz {

TZ_REFLECT(TerrainInformation) {
  t.Field("codeTerrain", &TerrainInformation::codeTerrain)
      .Field("lengthTerrain", &TerrainInformation::lengthTerrain)
      .Field("listTerrainRan", &TerrainInformation::listTerrainRan)
      .Field("percentRan", &TerrainInformation::percentRan)
      .Field("supportMenu", &TerrainInformation::supportMenu)
      .Method("GetStart", &TerrainInformation::GetStart)
      .Method("Restart", &TerrainInformation::Restart);
}

void TerrainInformation::GetStart() {
  // The segment's obstacles and pickups are indexed here once their components exist; a
  // plain segment has nothing to index.
  started_ = true;
}

void TerrainInformation::Restart(bool handleSafe) {
  // The contents' reset (put back, decide afresh, spread over frames when handleSafe) hooks
  // in here; a plain segment only records the lay.
  ++restartCount_;
  lastHandleSafe_ = handleSafe;
}

}  // namespace tz
