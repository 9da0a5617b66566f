/*
 * Fills the keys dialog and answers its two buttons. Both hide the dialog before they call RunEnd,
 * and a refused Apply ends the run just as Cancel does, so the dialog does not come back by itself
 * after either press.
 */
#include "game/screens/MessageBuyKeys.h"

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/screens/PageMainGame.h"
#include "game/screens/RunEnd.h"

namespace tz {

TZ_REFLECT(MessageBuyKeys) {
  t.Method("StartShowMessage", &MessageBuyKeys::StartShowMessage)
      .Method("ButtonApply", &MessageBuyKeys::ButtonApply)
      .Method("ButtonCancel", &MessageBuyKeys::ButtonCancel);
}

void MessageBuyKeys::StartShowMessage() {
  // The way to a free key (the free-keys dialog opens over this one).
  if (GameObject* g = Modules::GetChildGameObject(gameObject(), "TextButFreeKeys"))
    if (auto* t = g->GetComponent<Text>()) AllLanguages::SetLabel(t, "menuGetKeys", LangFont::A);
  if (PageMainGame* page = PageMainGame::Find(world())) {
    // The price is read again at each showing, because it changes with the continues of the run.
    page->UpdateNeedKeys(RunEnd::PriceReborn());
    page->UpdateKeys();
  }
}

void MessageBuyKeys::ButtonApply() {
  gameObject()->SetActive(false);
  // A true result means the run goes on, and nothing more is done here.
  if (!RunEnd::HandleReborn()) {
    RunEnd::EndFromDialogs();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
  }
}

void MessageBuyKeys::ButtonCancel() {
  gameObject()->SetActive(false);
  RunEnd::EndFromDialogs();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

}  // namespace tz
