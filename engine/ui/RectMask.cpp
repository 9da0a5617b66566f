#include "engine/ui/RectMask.h"

namespace tz {

TZ_REFLECT(RectMask) {}

}  // namespace tz
