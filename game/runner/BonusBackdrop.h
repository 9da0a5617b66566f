// The full-screen backdrop that covers the screen while the hero goes into the bonus road and
// comes back from it. Its Animator holds the states; this component makes it the registry's
// `panelBGEffectBonus`. A DisableMe beside it switches it off when its close state ends (an
// animator event), so the track, which stands still while the backdrop shows, moves on under it.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class BonusBackdrop : public Component {
  TZ_COMPONENT(BonusBackdrop)
 public:
  void Awake() override;
  // The registry forgets a backdrop whose scene goes.
  void OnDestroy() override;
};

}  // namespace tz
