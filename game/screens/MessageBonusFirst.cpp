/*
 * Answers the bonus dialog's button: the dialog is hidden first, then RunEnd takes over with the
 * game over, and the button sound follows.
 */
#include "game/screens/MessageBonusFirst.h"

#include "game/core/Modules.h"
#include "game/screens/RunEnd.h"

namespace tz {

TZ_REFLECT(MessageBonusFirst) { t.Method("ButtonCloseBox", &MessageBonusFirst::ButtonCloseBox); }

void MessageBonusFirst::ButtonCloseBox() {
  gameObject()->SetActive(false);
  RunEnd::HandleGameOver();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

}  // namespace tz
