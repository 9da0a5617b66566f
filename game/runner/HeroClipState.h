// The hero's clip states: the clip player, the run type (which run, jump, roll and side clips
// fit what the hero carries) and the state playing now. The clip names are authored tuning
// (HeroController's `ani...` fields). Part of HeroController (HeroAnimation.cpp).
#pragma once
#include "engine/anim/Animation.h"
#include "game/core/GameEnums.h"

namespace tz {

struct HeroClipState {
  Animation* aniHero = nullptr;                     // the character's clip player
  TypeAniRun mesAniRunNow = TypeAniRun::runNormal;  // the clip state playing now
  TypeAniRun typeAniRun = TypeAniRun::runNormal;    // the run type the clips follow
};

}  // namespace tz
