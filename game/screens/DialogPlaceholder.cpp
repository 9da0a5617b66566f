/*
 * Fills a simple dialog's texts from language keys each time it is opened, and closes it from its
 * button or the back key. Closing has two stages: ButtonCloseClick starts it, and HideMessageBox,
 * registered by name, switches the object off.
 */
#include "game/screens/DialogPlaceholder.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/screens/ObjectCalls.h"

namespace tz {

TZ_REFLECT(DialogPlaceholder) {
  t.Field("keyTitle", &DialogPlaceholder::keyTitle)
      .Field("keyNote", &DialogPlaceholder::keyNote)
      .Field("textTitle", &DialogPlaceholder::textTitle)
      .Field("textNote", &DialogPlaceholder::textNote)
      .Field("keyButton", &DialogPlaceholder::keyButton)
      .Field("textButton", &DialogPlaceholder::textButton)
      .Field("shown", &DialogPlaceholder::shown)
      .Method("StartShowMessage", &DialogPlaceholder::StartShowMessage)
      .Method("ButtonCloseClick", &DialogPlaceholder::ButtonCloseClick)
      .Method("HideMessageBox", &DialogPlaceholder::HideMessageBox);
}

void DialogPlaceholder::StartShowMessage() {
  ++shown;
  // The labels are looked up again at each opening, so a language change made in between shows the
  // next time.
  if (!keyTitle.empty()) AllLanguages::SetLabel(textTitle, keyTitle, LangFont::A);
  if (!keyNote.empty()) AllLanguages::SetLabel(textNote, keyNote, LangFont::B);
  if (!keyButton.empty()) AllLanguages::SetLabel(textButton, keyButton, LangFont::A);
}

void DialogPlaceholder::Update() {
  if (Input::Of(world()).KeyPressed(Key::Back)) ButtonCloseClick();
}

void DialogPlaceholder::ButtonCloseClick() {
  FireTrigger(gameObject(), "TriClose");
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // With an Animator, switching off here would cut the closing animation short; without one,
  // nothing else in this class would hide the dialog.
  if (!gameObject()->GetComponent<Animator>()) HideMessageBox();
}

void DialogPlaceholder::HideMessageBox() { gameObject()->SetActive(false); }

}  // namespace tz
