// Registers the main page, the run-end dialogs and pages, the settings dialog and the screen
// bot, adds the run-end operations to the registry's operations by name and registers the
// head-up display and the run-end steps as the registry's RunHud and RunEndScreens.
#include "game/screens/DialogPlaceholder.h"
#include "game/screens/LoopPilot.h"
#include "game/screens/MessageBonusFirst.h"
#include "game/screens/MessageBuyKeys.h"
#include "game/screens/MessageRate.h"
#include "game/screens/MessageSaveMe.h"
#include "game/screens/MessageSetting.h"
#include "game/screens/PageHighScore.h"
#include "game/screens/PageMainGame.h"
#include "game/screens/PagePlaceholder.h"
#include "game/screens/RunEnd.h"
#include "game/screens/RunEndSteps.h"
#include "game/screens/RunHudPanels.h"

namespace tz {

void RegisterMenuScreenTypes() {
  PageMainGame::StaticType();
  PagePlaceholder::StaticType();
  PageHighScore::StaticType();
  MessageSaveMe::StaticType();
  MessageBuyKeys::StaticType();
  MessageBonusFirst::StaticType();
  MessageSetting::StaticType();
  MessageRate::StaticType();
  DialogPlaceholder::StaticType();
  LoopPilot::StaticType();
  RunEnd::RegisterOperations();
  // The typed links the registry, the track and the hero reach the screens through.
  RunEndScreens::Set(&RunEndSteps::Instance());
  RunHud::Set(&RunHudPanels::Instance());
}

}  // namespace tz
