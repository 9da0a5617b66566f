// An obstacle of a segment: its length, whether it shows, its drive towards the hero (a moving
// train), its horn, and the replacement that takes its place. Field names and defaults are
// the authored data's.
#pragma once
#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"

namespace tz {

class BarrierController : public Component {
  TZ_COMPONENT(BarrierController)
 public:
  float lengthBarrier = 0.0f;
  int percentShow = 100;
  // z change per physics step at game speed 1; negative drives towards the hero.
  float speedMove = 0.0f;
  GameObject* objectOther = nullptr;
  float farMoreHide = 0.0f;
  GameObject* listLights = nullptr;
  AudioClip* audioHorn = nullptr;
  int percentPlay = 100;
  float distancePlay = 70.0f;
  bool statusPlay = false;
  bool startNow = false;

  // Decides and arms the obstacle when its segment is laid: it stays live, gives way to its
  // replacement, or is switched off (tutorial, menu near the hero, short ones in a flight).
  void CallStart();
  void ResetBarrier() { startNow = false; }
  // Moving obstacles drive, obstacles far behind are switched off, the horn decision.
  void FixedUpdate() override;
  // z of the end nearest the hero.
  float NearEnd() const;
};

}  // namespace tz
