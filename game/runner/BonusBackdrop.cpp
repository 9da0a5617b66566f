#include "game/runner/BonusBackdrop.h"

#include "game/core/Modules.h"

namespace tz {

TZ_REFLECT(BonusBackdrop) { t.Method("HideBackdrop", &BonusBackdrop::HideBackdrop); }

void BonusBackdrop::Awake() { Modules::panelBGEffectBonus = gameObject(); }

void BonusBackdrop::OnDestroy() {
  if (Modules::panelBGEffectBonus == gameObject()) Modules::panelBGEffectBonus = nullptr;
}

void BonusBackdrop::HideBackdrop() { gameObject()->SetActive(false); }

}  // namespace tz
