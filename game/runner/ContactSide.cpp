#include "game/runner/ContactSide.h"

#include <cmath>

#include "game/track/BarrierInformation.h"

namespace tz {

ContactSide::Result ContactSide::Classify(const Input& in) {
  Result r;
  TypeCollider side = TypeCollider::front;
  const BarrierInformation* info = in.info;
  if (in.hasPoint) {
    const Vec3& l = in.local;
    bool inLane = std::fabs(in.objectPos.x - in.laneX) < kLane;
    float low = in.rolling ? kLowRoll : kLow;
    if (l.y < low) {
      // A touch at the box's lower part is ground, unless it lies more than the top margin
      // below the top of an obstacle that can be fallen into.
      side = TypeCollider::bottom;
      if (info && info->typeBarrier != TypeBarrier::neverFall &&
          in.pointY < in.objectTop - kTopMargin)
        side = TypeCollider::front;
    } else if (l.x < -kSide) {
      side = inLane ? TypeCollider::front : TypeCollider::left;
    } else if (l.x > kSide) {
      side = inLane ? TypeCollider::front : TypeCollider::right;
    } else {
      // Straight ahead: an object whose origin lies behind the hero, or a never-fall obstacle
      // in the hero's lane, is ground.
      side = TypeCollider::front;
      if (in.objectPos.z < in.heroZ ||
          (info && info->typeBarrier == TypeBarrier::neverFall && inLane))
        side = TypeCollider::bottom;
    }
  }
  auto wallTest = [&] {
    if (info->isWallLeft)
      side = TypeCollider::left;
    else if (info->isWallRight)
      side = TypeCollider::right;
    else if (side == TypeCollider::bottom)
      r.ground = true;
  };
  if (!info) {
    r.ground = side == TypeCollider::bottom;
  } else {
    switch (info->typeBarrier) {
      case TypeBarrier::slowSpeed:
        side = TypeCollider::slower;
        break;
      case TypeBarrier::alwaysFall:
        side = TypeCollider::front;
        wallTest();
        break;
      case TypeBarrier::normal:
      case TypeBarrier::neverFall:
        if (side == TypeCollider::front || side == TypeCollider::bottom) wallTest();
        break;
    }
  }
  r.side = side;
  return r;
}

}  // namespace tz
