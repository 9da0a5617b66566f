/*
 * Registers the size overrides by name; LayoutGroup reads them when measuring and placing
 * children.
 */
#include "engine/ui/LayoutElement.h"

namespace tz {

TZ_REFLECT(LayoutElement) {
  t.Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("ignoreLayout", &LayoutElement::ignoreLayout);
}

}  // namespace tz
