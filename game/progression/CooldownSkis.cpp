/*
 * Registers the free-hoverboards dialog with the same shared field list.
 */
#include "game/progression/CooldownSkis.h"

namespace tz {

TZ_REFLECT(CooldownSkis) { ReflectCooldown(t); }

}  // namespace tz
