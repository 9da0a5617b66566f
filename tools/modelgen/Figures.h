// Articulated figures: the shared bone layout of every character and the chaser, the seven
// characters' looks, and the chaser.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Model.h"

namespace modelgen {

// The bones every figure has, by name. Clips animate these; items attach to Board (hoverboards,
// the head-start bike), Foot_L / Foot_R (shoes), Hand_R (magnet), Hand_L (parasol), Back
// (jetpack) and Head.
extern const std::vector<std::string> kBones;

// A character of the catalogue.
struct Character {
  std::string key;       // file name part: model_hero_KEY
  std::string name;      // shown name
  std::string idHero;    // catalogue code
  std::string codeBody;  // body code of the item placements
  int noteHero = 0;      // index of the description text
  float height = 1.0f;   // limb and torso length factor (1: 145 cm, about 2 units tall)
  float build = 1.0f;    // width factor
  C4 skin, hair, top, bottom, shoes, accent;
  bool shortSleeves = false, shorts = false;
};

const std::vector<Character>& Characters();

// The figure of one character, its root named "Model".
Model CharacterModel(const Character& c);
// The chasing policeman's figure, its root named "Model" (the chaser object carries the clip
// player, as the hero does).
Model PoliceModel();

}  // namespace modelgen
