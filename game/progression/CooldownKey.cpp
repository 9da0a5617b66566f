/*
 * Registers the free-keys dialog with the field list shared by both twins.
 */
#include "game/progression/CooldownKey.h"

namespace tz {

TZ_REFLECT(CooldownKey) { ReflectCooldown(t); }

}  // namespace tz
