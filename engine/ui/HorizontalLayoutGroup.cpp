/*
 * Reflects the settings a left-to-right group inherits.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace tz {

TZ_REFLECT(HorizontalLayoutGroup) {
  // These fields are inherited, so their plain address has the base class's member-pointer type;
  // the casts name this class instead.
  t.Field("spacing", static_cast<float HorizontalLayoutGroup::*>(&HorizontalLayoutGroup::spacing))
      .Field("padding", static_cast<Vec4 HorizontalLayoutGroup::*>(&HorizontalLayoutGroup::padding))
      .Field("childForceExpand",
             static_cast<bool HorizontalLayoutGroup::*>(&HorizontalLayoutGroup::childForceExpand))
      .Field("fitContent",
             static_cast<bool HorizontalLayoutGroup::*>(&HorizontalLayoutGroup::fitContent));
}

}  // namespace tz
