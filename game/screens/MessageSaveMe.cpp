/*
 * Runs the countdown of the continue offer and settles it in one of three ways: the time runs out,
 * the backdrop is tapped or the button is pressed. The flag mesShow is the state they share:
 * StartShowMessage sets it last, and whichever way comes first clears it, so the others then do
 * nothing.
 */
#include "game/screens/MessageSaveMe.h"

#include "engine/anim/Animator.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/screens/MessageBuyKeys.h"
#include "game/screens/ObjectCalls.h"
#include "game/screens/PageMainGame.h"
#include "game/screens/RunEnd.h"

namespace tz {

TZ_REFLECT(MessageSaveMe) {
  t.Field("iconCooldown", &MessageSaveMe::iconCooldown)
      .Field("textKey", &MessageSaveMe::textKey)
      .Field("totalTextKey", &MessageSaveMe::totalTextKey)
      .Field("timeCooldown", &MessageSaveMe::timeCooldown)
      .Field("mesShow", &MessageSaveMe::mesShow)
      .Field("totalTime", &MessageSaveMe::totalTime)
      .Field("tunTime", &MessageSaveMe::tunTime)
      .Field("butShareVideo", &MessageSaveMe::butShareVideo)
      .Field("textSaveMe", &MessageSaveMe::textSaveMe)
      .Field("textButUpVideo", &MessageSaveMe::textButUpVideo)
      .Method("StartShowMessage", &MessageSaveMe::StartShowMessage)
      .Method("ButtonSaveMeClick", &MessageSaveMe::ButtonSaveMeClick)
      .Method("PanelOutsideClick", &MessageSaveMe::PanelOutsideClick)
      .Method("HideMessageBox", &MessageSaveMe::HideMessageBox);
}

void MessageSaveMe::StartShowMessage() {
  gameObject()->SetActive(true);
  AllLanguages::SetLabel(textSaveMe, "playSaveMe", LangFont::A);
  AllLanguages::SetLabel(textButUpVideo, "menuUpVideo", LangFont::A);
  if (totalTextKey) totalTextKey->text = std::to_string(Modules::totalKey);
  if (textKey) textKey->text = std::to_string(RunEnd::PriceReborn());
  if (iconCooldown) iconCooldown->fillAmount = 1.0f;
  totalTime = Modules::SecondsToTimePerFrame(timeCooldown);
  tunTime = 0;
  mesShow = true;
}

void MessageSaveMe::FixedUpdate() {
  if (!mesShow) return;
  // Tested before counting, so the empty ring stays for one step: with totalTime at 150, step 150
  // brings the fill to 0 and step 151 ends the run.
  if (tunTime >= totalTime) {
    mesShow = false;
    RunEnd::EndFromDialogs();
    gameObject()->SetActive(false);
    return;
  }
  tunTime += 1;
  if (iconCooldown)
    iconCooldown->fillAmount =
        1.0f - static_cast<float>(tunTime) / static_cast<float>(totalTime > 0 ? totalTime : 1);
}

void MessageSaveMe::ButtonSaveMeClick() {
  // A press in that last step, with the ring already empty, is ignored too.
  if (!mesShow || tunTime >= totalTime) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // When the continue is refused, the decision passes to the keys dialog, and this one closes
  // without ending the run.
  if (!RunEnd::HandleReborn()) {
    if (GameObject* keys = Modules::mesNotEnoughKey) {
      OpenDialog(keys);
      if (auto* m = keys->GetComponent<MessageBuyKeys>()) m->StartShowMessage();
    } else {
      RunEnd::EndFromDialogs();  // no keys dialog: the run ends as if it were cancelled
    }
  }
  tunTime = 0;
  // Cleared before the close: FixedUpdate must not end the run during the close animation, and
  // HideMessageBox does nothing while the flag is set.
  mesShow = false;
  FireTrigger(gameObject(), "TriClose");
  if (!gameObject()->GetComponent<Animator>()) HideMessageBox();
}

void MessageSaveMe::PanelOutsideClick() {
  if (!mesShow) return;
  mesShow = false;
  RunEnd::EndFromDialogs();
  gameObject()->SetActive(false);
}

void MessageSaveMe::HideMessageBox() {
  // If the dialog has been shown again before its close animation ends, the late call must not
  // hide it.
  if (!mesShow) gameObject()->SetActive(false);
}

}  // namespace tz
