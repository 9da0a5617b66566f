// A one-off effect: when it starts it plays its sound (one drawn from `listSound` when that
// list is not empty; a coin sound when the clip is "EatCoin") and, when `timeMore` >= 0,
// destroys its object `timeMore` seconds after its particle effect (if any) has run.
#pragma once
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

struct AudioClip;

class DestroyParticle : public Component {
  TZ_COMPONENT(DestroyParticle)
 public:
  AudioClip* sound = nullptr;
  std::vector<AudioClip*> listSound;
  float timeMore = 0.0f;

  void Start() override;
};

}  // namespace tz
