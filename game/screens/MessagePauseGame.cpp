#include "game/screens/MessagePauseGame.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "game/core/Counts.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/screens/MessageTimeCount.h"
#include "game/screens/ObjectCalls.h"
#include "game/screens/PageMainGame.h"
#include "game/screens/SocialServices.h"
#include "game/track/TrackPlace.h"

namespace tz {

TZ_REFLECT(MessagePauseGame) {
  t.ListInstances();  // dumps and script calls find it without a tree walk
  t.Field("countTimeResume", &MessagePauseGame::countTimeResume)
      .Field("effectCount", &MessagePauseGame::effectCount)
      .Field("butShareVideo", &MessagePauseGame::butShareVideo)
      .Field("textSetting", &MessagePauseGame::textSetting)
      .Field("textGoHome", &MessagePauseGame::textGoHome)
      .Field("textButUpVideo", &MessagePauseGame::textButUpVideo)
      .Method("ShowMessageBox", &MessagePauseGame::ShowMessageBox)
      .Method("UpdateLanguages", &MessagePauseGame::UpdateLanguages)
      .Method("ButtonCloseClick", &MessagePauseGame::ButtonCloseClick)
      .Method("ButtonHomeClick", &MessagePauseGame::ButtonHomeClick)
      .Method("HideMessageBox", &MessagePauseGame::HideMessageBox);
}

void MessagePauseGame::Update() {
  // The back key while the dialog shows resumes, as the resume button does.
  if (!gameObject()->activeInHierarchy()) return;
  if (Input::Of(world()).KeyPressed(Key::Back)) ButtonCloseClick();
}

void MessagePauseGame::ShowMessageBox() {
  gameObject()->SetActive(true);
  FireTrigger(gameObject(), "TriOpen");
  if (SocialServices* social = SocialServices::Get()) {
    social->SetStatusButShareVideo();
  } else {
    // No video recorder in this build: the share-video button and its caption stay hidden
    // rather than offer a press that does nothing.
    if (butShareVideo) butShareVideo->SetActive(false);
    if (textButUpVideo) textButUpVideo->gameObject()->SetActive(false);
  }
  UpdateLanguages();
  world().clock().timeScale = 0.0f;
}

void MessagePauseGame::UpdateLanguages() {
  AllLanguages::SetLabel(textSetting, "playPause", LangFont::A);
  AllLanguages::SetLabel(textGoHome, "playGoHome", LangFont::A);
  AllLanguages::SetLabel(textButUpVideo, "menuUpVideo", LangFont::A);
}

void MessagePauseGame::ButtonCloseClick() {
  FireTrigger(gameObject(), "TriClose");
  // Without a close animation the dialog goes at once.
  if (!gameObject()->GetComponent<Animator>()) HideMessageBox();
  if (countTimeResume) {
    countTimeResume->SetActive(true);
    if (auto* count = countTimeResume->GetComponent<MessageTimeCount>()) {
      count->effectTimeShow = effectCount;
      count->StartCount();
    }
  } else {
    world().clock().timeScale = 1.0f;  // no count panel: nothing would restart the clock
  }
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessagePauseGame::HideMessageBox() { gameObject()->SetActive(false); }

void MessagePauseGame::ButtonHomeClick() {
  if (SocialServices* social = SocialServices::Get()) social->CheckShowAds();
  world().clock().timeScale = 1.0f;
  track::UpdateIndexRunTerrain();
  if (Modules::scorePlayer > Modules::totalScore) {
    Modules::totalScore = Modules::scorePlayer;
    Modules::SaveScore();
  }
  Modules::totalCoin = AddCount(Modules::totalCoin, Modules::coinPlayer);
  Modules::SaveCoin();
  HideMessageBox();
  Modules::autoTapPlay = false;
  // The main page's reset; scenes without one reset the run alone.
  if (auto* page = world().FindComponent<PageMainGame>())
    page->ResetGame();
  else
    Modules::ResetGame();
}

}  // namespace tz
