// The hero's jumps, falls and rolls: the rise of the current jump (normal, super sneakers,
// trampoline, jetpack, head start, bonus road), the grace times before a fall from a ledge,
// and the roll, which shrinks the hero's box. Part of HeroController (HeroController.cpp).
#pragma once

namespace tz {

struct HeroJumpState {
  bool mesStartJump = false;     // the rise steps this frame
  bool doneJumpHero = true;      // no rise under way
  float speedJump = 1.0f;        // rise speed of the current jump
  float maxHeightJump = 100.0f;  // apex height of the current jump
  float timeBeginJump = 0.0f;    // grows during the rise, so the rise slows towards the apex
  float timeLerpJump = 100.0f;   // easing of the last part of the rise
  // Time in the air off a ledge before the fall clip plays, per kind of jump (count, limit).
  float countTimeFallNormal = 0.0f, timeFallNormal = 0.2f;
  float countTimeFallPower = 0.0f, timeFallPower = 0.3f;
  float countTimeFallJumper = 0.0f, timeFallJumper = 2.0f;
  bool checkFalling = false;  // falling with nothing under the hero yet
  bool isDown = false;        // rolling: the box is low
  // The box's authored height, width and centre, restored when a roll or a flight ends.
  float originScaleY = 1.0f, originScaleX = 1.0f, originPointY = 0.5f;
};

}  // namespace tz
