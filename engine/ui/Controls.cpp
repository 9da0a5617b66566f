/*
 * Calls StaticType on the four control types from one entry point.
 */
#include "engine/ui/Controls.h"

namespace tz {

void RegisterControlTypes() {
  ScrollRect::StaticType();
  Slider::StaticType();
  Toggle::StaticType();
  InputField::StaticType();
}

}  // namespace tz
