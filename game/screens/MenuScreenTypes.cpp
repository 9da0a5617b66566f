// Registers the main page, the run-end dialogs and pages, the settings dialog and the screen
// bot, and adds the run-end operations to the registry's operations by name.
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
}

}  // namespace tz
