#include "game/run/RunStarter.h"

#include "engine/platform/Input.h"
#include "engine/ui/Widgets.h"
#include "game/core/Modules.h"
#include "game/runner/BeginRun.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/screens/MessagePauseGame.h"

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
      .Field("textScorePlay", &RunStarter::textScorePlay)
      .Field("textCoinPlay", &RunStarter::textCoinPlay)
      .Field("mesPauseGame", &RunStarter::mesPauseGame)
      .Field("autoStart", &RunStarter::autoStart);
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
  if (textScorePlay) Modules::textScorePlay = textScorePlay;
  if (textCoinPlay) Modules::textCoinPlay = textCoinPlay;
  if (autoStart) BeginRun(hero, enemy, nullptr);
}

// After the frame's updates, so the dialog it opens does not read the same key press as its
// own resume.
void RunStarter::LateUpdate() {
  if (!mesPauseGame || mesPauseGame->activeSelf()) return;
  if (Modules::statusGame != StatusGame::play || world().clock().timeScale == 0.0f) return;
  // Going to the background pauses the run as the back key does (the dialog waits for the
  // player's return); a dialog already open stays as it is.
  Input& in = Input::Of(world());
  if (!in.KeyPressed(Key::Back) && !in.AppEventHappened(AppEvent::Background)) return;
  if (auto* dialog = mesPauseGame->GetComponent<MessagePauseGame>()) dialog->ShowMessageBox();
}

}  // namespace tz
