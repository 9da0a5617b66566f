// Registers the components a segment carries.
#include "game/track/BarrierController.h"
#include "game/track/BarrierInformation.h"
#include "game/track/BonusRoadDown.h"
#include "game/track/HighItemsController.h"
#include "game/track/ItemBonusInformation.h"
#include "game/track/ItemInformation.h"
#include "game/track/PlayParticle.h"

namespace tz {

// Each StaticType call is made for its effect alone, since the result is dropped. A new component
// type that segments carry belongs in this list as well.
void RegisterTrackContentTypes() {
  BarrierController::StaticType();
  BarrierInformation::StaticType();
  ItemInformation::StaticType();
  ItemBonusInformation::StaticType();
  PlayParticle::StaticType();
  HighItemsController::StaticType();
  BonusRoadDown::StaticType();
}

}  // namespace tz
