// The head-up display's side of the run: the power-up timer panels (copies of the left and
// right templates in `Modules::containMesItems`, each carrying a PanelShowUseItem), the "+N"
// points pop-up and the head-start button's lock. Registered as the registry's RunHud when
// the screens' types are registered.
#pragma once
#include "game/core/RunHud.h"

namespace tz {

class RunHudPanels : public RunHud {
 public:
  static RunHudPanels& Instance();

  void ShowPowerUp(TypeItems kind, Sprite* icon) override;
  bool HasPowerUpPanels() const override;
  bool ShowsPowerUp(TypeItems kind) const override;
  bool EndPowerUp(TypeItems kind) override;
  void ShowAddPoint(int points, Vec3 location, GameObject* parent, float seconds) override;
  void SetHeadStartLock(bool locked) override;
};

}  // namespace tz
