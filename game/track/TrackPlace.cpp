/*
 * Takes the hero's current place on the track and stores it in the saved data.
 * UpdateIndexRunTerrain asks the camera's TerrainController for the place, copies it into Modules,
 * and then calls the five save functions. Those take their values from Modules, so it has to be
 * filled in first.
 */
#include "game/track/TrackPlace.h"

#include <cmath>

#include "engine/core/World.h"
#include "game/core/Modules.h"
#include "game/core/SaveLoadData.h"
#include "game/track/TerrainController.h"

namespace tz::track {

// Stores thousandths as a whole number: 12.3456 becomes "12346". Whoever loads the text has to
// divide by 1000.
std::string FixedPointText(float value) {
  // nearbyint rounds in the current mode, which is to-nearest-even unless changed.
  return std::to_string(
      static_cast<long long>(std::nearbyint(static_cast<double>(value) * 1000.0)));
}

void SaveIndexTypeTerrain() {
  game::SaveLoadData::SaveData("SaveIndexTypeTerrain", std::to_string(Modules::indexTypeTerrain),
                               true);
}
void SaveIndexRunTerrain() {
  game::SaveLoadData::SaveData("SaveIndexRunTerrain", std::to_string(Modules::indexRunTerrain),
                               true);
}
void SavePointRunTerrain() {
  game::SaveLoadData::SaveData("SavePointRunTerrain", FixedPointText(Modules::pointRunTerrain),
                               true);
}
void SavePointHeroTerrain() {
  game::SaveLoadData::SaveData("SavePointHeroTerrain", FixedPointText(Modules::pointHeroTerrain),
                               true);
}
void SaveCodeRunTerrain() {
  game::SaveLoadData::SaveData("SaveCodeRunTerrain", Modules::listCodeTerrain, true);
}

bool UpdateIndexRunTerrain() {
  if (!Modules::world) return false;
  GameObject* camera = Modules::world->Find("MainCamera");
  TerrainController* terrain = camera ? camera->GetComponent<TerrainController>() : nullptr;
  if (!terrain) return false;
  // One vector carries four values: terrain type in x, segment index in y, and two track points in
  // z and w. The two integers travel as floats, hence the rounding.
  Vec4 place = terrain->GetPointRunTerrain();
  int y = static_cast<int>(std::nearbyint(place.y));
  if (y < 0) return false;  // no menu-capable segment before the position: keep the old place
  // Modules is written only after the last check, so a false return leaves both it and the saved
  // place unchanged.
  Modules::indexTypeTerrain = static_cast<int>(std::nearbyint(place.x));
  Modules::indexRunTerrain = y;
  Modules::pointRunTerrain = place.z;
  Modules::pointHeroTerrain = place.w;
  Modules::listCodeTerrain = terrain->listCodeTerrain;
  SaveIndexTypeTerrain();
  SaveIndexRunTerrain();
  SavePointRunTerrain();
  SavePointHeroTerrain();
  SaveCodeRunTerrain();
  return true;
}

}  // namespace tz::track

namespace tz {

void Modules::UpdateIndexRunTerrain() { track::UpdateIndexRunTerrain(); }

}  // namespace tz
