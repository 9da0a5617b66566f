#pragma once
#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"

namespace tz {

// A pooled effect: its sound and every particle system of it and its children.
class PlayParticle : public Component {
  TZ_COMPONENT(PlayParticle)
 public:
  AudioClip* audioPlay = nullptr;

  void Play(bool isCoins);
  bool IsPlay() const;
};

}  // namespace tz
