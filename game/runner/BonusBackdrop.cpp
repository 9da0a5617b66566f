/*
 * Keeps the registry's backdrop pointer in step with this object's life.
 */
#include "game/runner/BonusBackdrop.h"

#include "game/core/Modules.h"

namespace tz {

TZ_REFLECT(BonusBackdrop) {}

void BonusBackdrop::Awake() { Modules::panelBGEffectBonus = gameObject(); }

void BonusBackdrop::OnDestroy() {
  // A backdrop registered later keeps its entry.
  if (Modules::panelBGEffectBonus == gameObject()) Modules::panelBGEffectBonus = nullptr;
}

}  // namespace tz
