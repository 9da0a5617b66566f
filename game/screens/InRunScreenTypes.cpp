/*
 * Asks each in-run component for its static type and then registers the script hooks, so a single
 * call covers the timer panels, the item buttons, the pause dialog and its resume count.
 */
#include "game/screens/InRunScreenTypes.h"

#include "game/screens/ButtonItemBuy.h"
#include "game/screens/EffectUpScore.h"
#include "game/screens/MessagePauseGame.h"
#include "game/screens/MessageTimeCount.h"
#include "game/screens/PanelShowUseItem.h"
#include "game/screens/RunEffectPanel.h"
#include "game/screens/ScreensScriptHooks.h"
#include "game/screens/UpdateCountTime.h"

namespace tz {

void RegisterInRunScreenTypes() {
  PanelShowUseItem::StaticType();
  ButtonItemBuy::StaticType();
  EffectUpScore::StaticType();
  RunEffectPanel::StaticType();
  MessagePauseGame::StaticType();
  MessageTimeCount::StaticType();
  UpdateCountTime::StaticType();
  RegisterScreensScriptHooks();
}

}  // namespace tz
