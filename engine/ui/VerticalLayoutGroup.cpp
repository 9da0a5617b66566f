/*
 * Lists the four layout settings under the names reflection knows them by.
 */
#include "engine/ui/VerticalLayoutGroup.h"

namespace tz {

TZ_REFLECT(VerticalLayoutGroup) {
  // The class inherits these members, so the casts retype each pointer as belonging to
  // VerticalLayoutGroup.
  t.Field("spacing", static_cast<float VerticalLayoutGroup::*>(&VerticalLayoutGroup::spacing))
      .Field("padding", static_cast<Vec4 VerticalLayoutGroup::*>(&VerticalLayoutGroup::padding))
      .Field("childForceExpand",
             static_cast<bool VerticalLayoutGroup::*>(&VerticalLayoutGroup::childForceExpand))
      .Field("fitContent",
             static_cast<bool VerticalLayoutGroup::*>(&VerticalLayoutGroup::fitContent));
}

}  // namespace tz
