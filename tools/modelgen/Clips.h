// The clips of the characters and of the chaser: poses of the shared bones over time.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "Model.h"

namespace modelgen {

struct ClipSpec {
  std::string name;
  float length;
  std::string wrap;
};

// The chaser's clips, named and timed as the chaser's clip player in the scenes has them
// (played at its clip speed of 0.75).
const std::vector<ClipSpec>& PoliceClipSpecs();

// Tracks for each hero clip named in `specs` (names, lengths and wraps as the hero prefab has
// them). An unknown clip name is an error: false, with its name in `error`.
bool HeroClips(const std::vector<ClipSpec>& specs, std::vector<Clip>& out, std::string& error);
std::vector<Clip> PoliceClips();

}  // namespace modelgen
