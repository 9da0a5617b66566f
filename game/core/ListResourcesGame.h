// ListResourcesGame: the main scene's resource list. When it wakes it copies its authored
// references into the registry: the pool of one-shot sound sources and every sound clip the
// game plays by registry field (`Modules::audioButton` and the rest).
//
// It copies when it wakes, before any component's Start, so the main page's first run reset
// already finds the menu music and the button sound.
#pragma once
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"

namespace tz {

// The registry's sound clips, one X(name) per field of the same name in Modules.
// clang-format off
#define TZ_RESOURCE_CLIPS(X) \
  X(audioBackgrond) \
  X(audioRoadBonus) \
  X(audioButton) \
  X(audioTapPlay) \
  X(audioOpenBox) \
  X(audioShowMessage) \
  X(audioSurprise) \
  X(audioBonusText) \
  X(audioSwipeMove) \
  X(audioSwipeUp) \
  X(audioSwipeDown) \
  X(audioUpSkis) \
  X(audioCollider) \
  X(audioColliderDie) \
  X(audioBrokenGlass) \
  X(audioRocket) \
  X(audioCable) \
  X(audioTrapoline) \
  X(audioParReborn) \
  X(audioParColSkis) \
  X(audioEatBonusBox) \
  X(audioPoStart) \
  X(audioPoNear) \
  X(audioPoFar)
// clang-format on

class ListResourcesGame : public Component {
  TZ_COMPONENT(ListResourcesGame)
 public:
  // Objects that each carry an AudioSource: the one-shot pool, in pool order.
  std::vector<GameObject*> audioSource;
#define TZ_CLIP_FIELD(n) AudioClip* n = nullptr;
  TZ_RESOURCE_CLIPS(TZ_CLIP_FIELD)
#undef TZ_CLIP_FIELD

  void Awake() override;
  // Copies the pool and the clips into the registry (Awake does it; tests may call it).
  void CopyToModules() const;
};

}  // namespace tz
