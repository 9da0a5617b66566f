/*
 * Passes the scene's panels and texts to the Modules registry, starts a run, and opens the pause
 * dialog on the Back key. Start fills the registry before it calls BeginRun, because BeginRun
 * writes the coin text through it. BeginRun works from its arguments and the registry, and
 * LateUpdate reacts to the key only while a run is in play.
 */
#include "game/runner/RunStarter.h"

#include "engine/platform/Input.h"
#include "engine/ui/Widgets.h"
#include "game/core/Modules.h"
#include "game/runner/BonusBackdrop.h"
#include "game/runner/CameraController.h"
#include "game/runner/ComponentLinks.h"
#include "game/runner/EnemyController.h"
#include "game/runner/GestureInput.h"
#include "game/runner/HeroController.h"
#include "game/runner/MagnetController.h"
#include "game/runner/SkisController.h"
#include "game/track/TerrainController.h"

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
      .Field("itemMagnet", &RunStarter::itemMagnet)
      .Field("parSpeedFly", &RunStarter::parSpeedFly)
      .Field("textScorePlay", &RunStarter::textScorePlay)
      .Field("textCoinPlay", &RunStarter::textCoinPlay)
      .Field("mesPauseGame", &RunStarter::mesPauseGame)
      .Field("autoStart", &RunStarter::autoStart);
}

void RunStarter::Start() {
  if (panelGameGuide) Modules::panelGameGuide = panelGameGuide;
  // These six are written even when null, which clears what the registry held; the guarded fields
  // around them keep the earlier value when unset.
  Modules::containMesItems = containMesItems;
  Modules::containButtonBuy = containButtonBuy;
  Modules::containEffectAddPoint = containEffectAddPoint;
  Modules::panelShowEatItemsLeft = panelShowEatItemsLeft;
  Modules::panelShowEatItemsRight = panelShowEatItemsRight;
  Modules::panelEffectAddPoint = panelEffectAddPoint;
  if (itemMagnet) Modules::itemMagnet = itemMagnet;
  if (parSpeedFly) Modules::parSpeedFly = parSpeedFly;
  if (textScorePlay) Modules::textScorePlay = textScorePlay;
  if (textCoinPlay) Modules::textCoinPlay = textCoinPlay;
  // No terrain is passed, so ResetTerrain is not called on this path.
  if (autoStart) BeginRun(hero, enemy, nullptr);
}

void RunStarter::BeginRun(HeroController* hero, EnemyController* enemy,
                          TerrainController* terrain) {
  // Comes first, so that the restarts and the coin text below work on the reset state.
  Modules::ResetGame();
  if (terrain) terrain->ResetTerrain();
  if (hero) {
    // Set before ReStart, so that code reaching the hero through the registry during the restart
    // finds this one.
    Modules::mainCharacter = hero->gameObject();
    hero->gameObject()->SetActive(true);
    hero->ReStart();
  }
  if (enemy) enemy->ReStart(false);
  if (Modules::textCoinPlay) Modules::textCoinPlay->text = std::to_string(Modules::coinPlayer);
  // Comes after both restarts, so the run ends up in play whatever status they leave.
  Modules::statusGame = StatusGame::play;
}

// After the frame's updates, so the dialog it opens does not read the same key press as its
// own resume.
void RunStarter::LateUpdate() {
  if (!mesPauseGame || mesPauseGame->activeSelf()) return;
  // A time scale of exactly 0 counts as paused, so Back opens nothing then.
  if (Modules::statusGame != StatusGame::play || world().clock().timeScale == 0.0f) return;
  if (!Input::Of(world()).KeyPressed(Key::Back)) return;
  ComponentLinks::Call(mesPauseGame, "MessagePauseGame", "ShowMessageBox", Json::array());
}

// The returned types are dropped; the calls are made for their effect alone.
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
