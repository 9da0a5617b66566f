/*
 * Describes an obstacle's collider and fills in a missing parentBarrier at Start. ClearAroundHero
 * passes over a null parent, so this fallback is what lets an obstacle without a set parent be
 * cleared.
 */
#include "game/track/BarrierInformation.h"

namespace tz {

TZ_REFLECT(BarrierInformation) {
  t.Field("supportSkis", &BarrierInformation::supportSkis)
      .Field("typeBarrier", &BarrierInformation::typeBarrier)
      .Field("typeFalling", &BarrierInformation::typeFalling)
      .Field("isWallLeft", &BarrierInformation::isWallLeft)
      .Field("isWallRight", &BarrierInformation::isWallRight)
      .Field("neverDestroy", &BarrierInformation::neverDestroy)
      .Field("parentBarrier", &BarrierInformation::parentBarrier);
}

void BarrierInformation::Start() {
  if (!parentBarrier) parentBarrier = gameObject();
}

}  // namespace tz
