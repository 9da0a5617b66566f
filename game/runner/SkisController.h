// The hoverboard's small behaviours: the catalogue data of one board design, the sparks of a
// side-wall ride, and the board model a character shows while nothing is attached to it.
#pragma once
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Widgets.h"

namespace tz {

// Catalogue data of one hoverboard design, read by the character page.
class SkisController : public Component {
  TZ_COMPONENT(SkisController)
 public:
  std::string idSkis = "001";
  float costSkis = 10000.0f;
  int noteSkis = 0;
  Sprite* iconSale = nullptr;
  Sprite* iconSkis = nullptr;  // the board's picture on the character page's tile
};

// Sparks on both sides of a board, played when it rides a side wall.
class PlaySparksSkis : public Component {
  TZ_COMPONENT(PlaySparksSkis)
 public:
  ParticleSystem* parLeft = nullptr;
  ParticleSystem* parRight = nullptr;
  // Stops and restarts the left (true) or right sparks.
  void PlayParticle(bool leftSide);
};

// On a character model: `meshShowSkis` shows while nothing is attached under
// `boneControllSkis` and the player owns a hoverboard.
class CheckUseSkis : public Component {
  TZ_COMPONENT(CheckUseSkis)
 public:
  GameObject* boneControllSkis = nullptr;
  GameObject* meshShowSkis = nullptr;
  void FixedUpdate() override;
};

}  // namespace tz
