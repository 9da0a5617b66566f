// The saved place on the track: where the next run (and the menu behind the main page)
// resumes. Taken from the stream controller on the main camera and written through the
// scrambled store.
#pragma once
#include <string>

namespace tz::track {

// Takes the place from the TerrainController on the object "MainCamera" and, when its list
// position is not negative, stores it in the registry and saves the five keys. True when a
// place was stored.
bool UpdateIndexRunTerrain();

// The five saved-place keys from the registry's indexTypeTerrain, indexRunTerrain,
// pointRunTerrain, pointHeroTerrain and listCodeTerrain.
void SaveIndexTypeTerrain();
void SaveIndexRunTerrain();
void SavePointRunTerrain();
void SavePointHeroTerrain();
void SaveCodeRunTerrain();

// A float as the store keeps it: times 1000, rounded half to even, as a whole number.
std::string FixedPointText(float value);

}  // namespace tz::track
