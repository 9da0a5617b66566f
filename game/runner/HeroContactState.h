// The hero's contacts and what follows them: the side of the last touch, the push-back after
// a bump and the obstacles it must not end up inside, the wall ride on a hoverboard, the gate
// camera and the save-me offer after a crash. Part of HeroController (HeroContacts.cpp).
#pragma once
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/core/GameEnums.h"

namespace tz {

struct HeroContactState {
  TypeCollider typeCollider = TypeCollider::top;  // side of the last obstacle touched
  int checkEnterExitCol = 0;   // id of the ground object last touched (its exit starts a fall)
  bool overBonusRoad = false;  // on the bonus road's deck
  // The push-back after a side bump: back towards the lane the hero came from.
  bool mesStartBack = false;  // the push-back steps this frame
  bool doneBackHero = true;   // no push-back under way
  float speedBack = 1.0f;     // speed of the push-back
  int sightCheckBack = 1;     // its direction along x (+1 or -1), for its end test
  // A hoverboard's wall ride after a side bump: 0 none, 1 left, 2 right.
  int handleJumpSkisWall = 0;
  // Obstacles around the hero, collected when a push-back starts; the push-back crashes when
  // the hero ends up inside one of them.
  struct CollCheck {
    Collider* collider = nullptr;
    std::weak_ptr<void> life;
  };
  std::vector<CollCheck> listCollCheck;
  GameObject* itemCamera = nullptr;  // temporary camera target of a gate
  // Set when the save-me offer opens after a crash (cleared at every run start): the dialog
  // itself belongs to the run-end screens.
  bool saveMeOffered = false;
};

}  // namespace tz
