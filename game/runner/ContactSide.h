// Which side of the hero's collision box a contact touches, and what the touched obstacle's
// data make of it: ground underfoot, a side, head on or a slowing obstacle. A pure function
// of the contact's geometry, so the rules can be checked case by case.
#pragma once
#include "engine/core/Math.h"
#include "game/core/GameEnums.h"

namespace tz {

class BarrierInformation;

struct ContactSide {
  // Contact-height threshold in the box's local frame (the box spans -0.5 to 0.5), standing
  // and rolling; side threshold; lane tolerance and top margin in world units.
  static constexpr float kLow = -0.4f;
  static constexpr float kLowRoll = -0.1f;
  static constexpr float kSide = 0.05f;
  static constexpr float kLane = 1.5f;
  static constexpr float kTopMargin = 1.5f;

  struct Input {
    bool hasPoint = false;  // the collision reported at least one contact point
    Vec3 local{0.0f};       // the last contact point in the box's local frame
    float pointY = 0.0f;    // the same point's world height
    bool rolling = false;
    Vec3 objectPos{0.0f};    // the touched object's world position
    float objectTop = 0.5f;  // the height of its top (the touched collider's upper face)
    float heroZ = 0.0f;
    float laneX = 0.0f;  // x of the lane the hero runs in or left (oldPointBefore.x)
    const BarrierInformation* info = nullptr;  // the obstacle data, absent for plain ground
  };
  struct Result {
    TypeCollider side = TypeCollider::front;
    bool ground = false;  // the touched object becomes the ground the hero stands on
  };

  static Result Classify(const Input& in);
};

}  // namespace tz
