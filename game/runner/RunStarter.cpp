#include "game/runner/RunStarter.h"

#include "game/core/Modules.h"
#include "game/runner/BonusBackdrop.h"
#include "game/runner/CameraController.h"
#include "game/runner/EnemyController.h"
#include "game/runner/MagnetController.h"
#include "game/runner/GestureInput.h"
#include "game/runner/HeroController.h"
#include "game/runner/SkisController.h"

namespace tz {

TZ_REFLECT(RunStarter) {
  t.Field("hero", &RunStarter::hero).Field("panelGameGuide", &RunStarter::panelGameGuide);
  t.Field("enemy", &RunStarter::enemy)
      .Field("containMesItems", &RunStarter::containMesItems)
      .Field("containButtonBuy", &RunStarter::containButtonBuy)
      .Field("containEffectAddPoint", &RunStarter::containEffectAddPoint)
      .Field("panelShowEatItemsLeft", &RunStarter::panelShowEatItemsLeft)
      .Field("panelShowEatItemsRight", &RunStarter::panelShowEatItemsRight)
      .Field("panelEffectAddPoint", &RunStarter::panelEffectAddPoint)
      .Field("itemMagnet", &RunStarter::itemMagnet);
}

void RunStarter::Start() {
  if (panelGameGuide) Modules::panelGameGuide = panelGameGuide;
  Modules::containMesItems = containMesItems;
  Modules::containButtonBuy = containButtonBuy;
  Modules::containEffectAddPoint = containEffectAddPoint;
  Modules::panelShowEatItemsLeft = panelShowEatItemsLeft;
  Modules::panelShowEatItemsRight = panelShowEatItemsRight;
  Modules::panelEffectAddPoint = panelEffectAddPoint;
  if (itemMagnet) Modules::itemMagnet = itemMagnet;
  Modules::ResetGame();
  if (hero) {
    Modules::mainCharacter = hero->gameObject();
    hero->ReStart();
  }
  if (enemy) enemy->ReStart(false);
  Modules::statusGame = StatusGame::play;
}

void RegisterRunnerTypes() {
  HeroController::StaticType();
  GestureInput::StaticType();
  RunStarter::StaticType();
  SkisController::StaticType();
  PlaySparksSkis::StaticType();
  CheckUseSkis::StaticType();
  EnemyController::StaticType();
  CameraController::StaticType();
  MagnetController::StaticType();
  MoveToMagnet::StaticType();
  BonusBackdrop::StaticType();
}

}  // namespace tz
