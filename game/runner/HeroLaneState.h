// The hero's lanes and its lateral move: which lane it leaves and which it goes to, the move
// under way, and the one command queued behind it. Part of HeroController (HeroController.cpp).
#pragma once
#include "engine/core/Object.h"
#include "game/core/GameEnums.h"
#include "game/runner/HeroCommand.h"

namespace tz {

struct HeroLaneState {
  // What the hero is doing as a whole: idle on the menu, running, jumping, falling, or one of
  // the crash falls (fallA front or back, fallB back into the scene or the run stopped, fallC
  // caught by the chaser).
  StatusHero statusHero = StatusHero::run;
  int numberLaneOld = 0;  // lane the current move started from (-1 left, 0 middle, 1 right)
  int numberLaneNew = 0;  // lane the hero is in or moving to
  // Where the hero stood when the lateral move (or the push-back) began.
  Vec3 oldPointBefore{0.0f};
  bool mesStartMove = false;       // a lateral move steps this frame
  bool doneMoveLeftRight = true;   // no lateral move under way
  bool stopMoveLeftRight = false;  // a side bump stopped the move; it waits for the push-back
  float speedMove = 1.0f;          // speed of the current lateral move
  int sightCheckMove = 1;          // direction of the move along x (+1 or -1), for its end test
  // The command queued while a move is under way, run when it ends (dumped as 0 none, 1 left,
  // 2 right, 3 jump, 4 roll).
  HeroCommand addMoreMove = HeroCommand::none;
  // 1 or more: the hero only poses on the menu (no commands, contacts or run steps).
  int onlyShowMenu = 0;
};

}  // namespace tz
