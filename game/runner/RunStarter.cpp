#include "game/runner/RunStarter.h"

#include "game/core/Modules.h"
#include "game/runner/GestureInput.h"
#include "game/runner/HeroController.h"
#include "game/runner/SkisController.h"

namespace tz {

TZ_REFLECT(RunStarter) {
  t.Field("hero", &RunStarter::hero).Field("panelGameGuide", &RunStarter::panelGameGuide);
}

void RunStarter::Start() {
  if (panelGameGuide) Modules::panelGameGuide = panelGameGuide;
  Modules::ResetGame();
  if (hero) {
    Modules::mainCharacter = hero->gameObject();
    hero->ReStart();
  }
  Modules::statusGame = StatusGame::play;
}

void RegisterRunnerTypes() {
  HeroController::StaticType();
  GestureInput::StaticType();
  RunStarter::StaticType();
  SkisController::StaticType();
  PlaySparksSkis::StaticType();
  CheckUseSkis::StaticType();
}

}  // namespace tz
