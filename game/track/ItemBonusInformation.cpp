/*
 * Registers the prize's fields by name; the component holds data and adds no behaviour.
 */
#include "game/track/ItemBonusInformation.h"

namespace tz {

TZ_REFLECT(ItemBonusInformation) {
  t.Field("codeItem", &ItemBonusInformation::codeItem)
      .Field("indexInfo", &ItemBonusInformation::indexInfo)
      .Field("valueItem", &ItemBonusInformation::valueItem);
}

}  // namespace tz
