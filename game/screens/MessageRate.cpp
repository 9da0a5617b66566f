/*
 * Labels the review dialog when it is opened and closes it by button or back key. A rate press
 * ends in the same close as the close button, which keeps the sound and the closing trigger in one
 * place. With an animator on the object, hiding it is left to a later HideMessageBox call.
 */
#include "game/screens/MessageRate.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/OpenAddress.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/screens/ObjectCalls.h"

namespace tz {

TZ_REFLECT(MessageRate) {
  t.Field("textTitle", &MessageRate::textTitle)
      .Field("textNote", &MessageRate::textNote)
      .Field("textButton", &MessageRate::textButton)
      .Method("StartShowMessage", &MessageRate::StartShowMessage)
      .Method("ButtonRateClick", &MessageRate::ButtonRateClick)
      .Method("ButtonCloseClick", &MessageRate::ButtonCloseClick)
      .Method("HideMessageBox", &MessageRate::HideMessageBox);
}

void MessageRate::StartShowMessage() {
  AllLanguages::SetLabel(textTitle, "menuRate", LangFont::A);
  AllLanguages::SetLabel(textNote, "menuNoteRate", LangFont::B);
  AllLanguages::SetLabel(textButton, "menuButtonRate", LangFont::A);
}

void MessageRate::Update() {
  if (Input::Of(world()).KeyPressed(Key::Back)) ButtonCloseClick();
}

void MessageRate::ButtonRateClick() {
  OpenAddress(Modules::linkChange + Modules::linkStoreGame);
  // The press itself counts as having rated, whatever the player does on the page. The mark is set
  // before the save so that the save includes it.
  Modules::clickRate = 1;
  Modules::SaveRateGame();
  ButtonCloseClick();
}

void MessageRate::ButtonCloseClick() {
  FireTrigger(gameObject(), "TriClose");
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!gameObject()->GetComponent<Animator>()) HideMessageBox();
}

void MessageRate::HideMessageBox() { gameObject()->SetActive(false); }

}  // namespace tz
