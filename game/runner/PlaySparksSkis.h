// Sparks on both sides of a hoverboard, played when it rides a side wall.
#pragma once
#include "engine/render/MeshRenderer.h"

namespace tz {

class PlaySparksSkis : public Component {
  TZ_COMPONENT(PlaySparksSkis)
 public:
  ParticleSystem* parLeft = nullptr;
  ParticleSystem* parRight = nullptr;
  // Stops and restarts the left (true) or right sparks.
  void PlayParticle(bool leftSide);
};

}  // namespace tz
