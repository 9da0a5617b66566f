// ListResourcesGame: the main scene's resource list. When it wakes it copies its authored
// references into the registry: the pool of one-shot sound sources, every sound clip the
// game plays by registry field (`Modules::audioButton` and the rest) and the icons of the
// power-up panels, the reward kinds, the two in-run item buttons and the rival placeholder.
//
// It copies when it wakes, before any component's Start, so the main page's first run reset
// already finds the menu music and the button sound.
#pragma once
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Sprite.h"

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
  // Power-up panel icons by panel kind: 0 hoverboard, 1 sneakers, 2 magnet, 3 jetpack,
  // 4 multiplier, 5 hoverbike.
  std::vector<Sprite*> listIconItem;
  std::vector<Sprite*> listIconBonus;  // reward kinds 0-4
  Sprite* iconHeadStart = nullptr;
  Sprite* iconScoreBooster = nullptr;
  Sprite* iconAvatarNull = nullptr;

  void Awake() override;
  // Copies the pool and the clips into the registry (Awake does it; tests may call it).
  void CopyToModules() const;
};

}  // namespace tz
