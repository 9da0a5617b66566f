/*
 * Registers DisableObjects by name, which lets reflection call it without knowing the type.
 */
#include "game/track/DisableMe.h"

#include "engine/core/Object.h"

namespace tz {

TZ_REFLECT(DisableMe) { t.Method("DisableObjects", &DisableMe::DisableObjects); }

void DisableMe::DisableObjects() { gameObject()->SetActive(false); }

}  // namespace tz
