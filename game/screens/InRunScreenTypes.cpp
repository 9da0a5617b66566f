#include "game/screens/InRunScreenTypes.h"

#include "game/screens/ButtonItemBuy.h"
#include "game/screens/EffectUpScore.h"
#include "game/screens/PanelShowUseItem.h"
#include "game/screens/RunEffectPanel.h"
#include "game/screens/ScreensScriptHooks.h"

namespace tz {

void RegisterPauseTypes();

void RegisterInRunScreenTypes() {
  PanelShowUseItem::StaticType();
  ButtonItemBuy::StaticType();
  EffectUpScore::StaticType();
  RunEffectPanel::StaticType();
  RegisterPauseTypes();
  RegisterScreensScriptHooks();
}

}  // namespace tz
