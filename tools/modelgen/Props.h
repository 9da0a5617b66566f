// Everything that is not a figure: hoverboards, the power-up models the hero wears, the
// pickups, the police car, the balloon, trains, barriers, ramps and signs.
#pragma once
#include <string>
#include <vector>

#include "Model.h"

namespace modelgen {

struct Hoverboard {
  std::string key;
  std::string name;
  std::string idSkis;
  int noteSkis;
  int cost;  // coins; the first board is owned from the start
};
const std::vector<Hoverboard>& Hoverboards();

// Every model of this file, in the order of the list of models.
std::vector<Model> PropModels(const std::vector<std::string>& bodyCodes);

}  // namespace modelgen
