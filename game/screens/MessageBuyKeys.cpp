#include "game/screens/MessageBuyKeys.h"

#include "engine/core/World.h"
#include "game/core/Modules.h"
#include "game/screens/PageMainGame.h"
#include "game/screens/RunEnd.h"

namespace tz {

TZ_REFLECT(MessageBuyKeys) {
  t.Method("StartShowMessage", &MessageBuyKeys::StartShowMessage)
      .Method("ButtonApply", &MessageBuyKeys::ButtonApply)
      .Method("ButtonCancel", &MessageBuyKeys::ButtonCancel);
}

void MessageBuyKeys::StartShowMessage() {
  if (PageMainGame* page = PageMainGame::Find(world())) {
    page->UpdateNeedKeys(RunEnd::PriceReborn());
    page->UpdateKeys();
  }
}

void MessageBuyKeys::ButtonApply() {
  gameObject()->SetActive(false);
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
