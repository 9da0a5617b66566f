// The main scene's mission and challenge resources, copied into the registry when the object
// wakes (before any Start, so the first run reset can check the saved records against them):
// `Modules::listMissions` from the mission kinds' icons and track models (kind i is entry i of
// both lists, the item index of a mission record), and `Modules::listChallenge`, one entry per
// letter of `letters`, each a copy of `modelLetter` carrying its letter as a picture made here
// from a 5 x 7 dot font (texture asset "Letter.<letter>"), kept switched off under this object.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/ui/Sprite.h"

namespace tz {

class MissionResources : public Component {
  TZ_COMPONENT(MissionResources)
 public:
  std::vector<Sprite*> iconMissions;
  std::vector<GameObject*> modelMissions;
  std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  GameObject* modelLetter = nullptr;  // the token the letter is shown on
  Vec4 colorLetter{1.0f, 1.0f, 1.0f, 1.0f};
  float sizeLetter = 0.8f;          // side of the letter's square, in world units
  Vec3 offsetLetter{0, 0, -0.08f};  // where the letter sits on the token, towards the hero

  void Awake() override;

  // The dot pattern of a letter: 7 rows of 5 bits (bit 4 is the left column); all zero for a
  // character the font does not have.
  static std::vector<uint8_t> Glyph(char letter);
};

}  // namespace tz
