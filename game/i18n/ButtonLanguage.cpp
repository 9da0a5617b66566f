/*
 * Passes the row's indexLang to the MessageListLanguage on listLanguageBox; a tap does nothing
 * when that object or component is absent.
 */
#include "game/i18n/ButtonLanguage.h"

#include "game/i18n/MessageListLanguage.h"

namespace tz {

TZ_REFLECT(ButtonLanguage) {
  t.Field("indexLang", &ButtonLanguage::indexLang)
      .Field("listLanguageBox", &ButtonLanguage::listLanguageBox)
      .Method("ClickButton", &ButtonLanguage::ClickButton);
}

void ButtonLanguage::ClickButton() {
  if (!listLanguageBox) return;
  if (auto* box = listLanguageBox->GetComponent<MessageListLanguage>())
    box->ChangeLanguage(indexLang);
}

}  // namespace tz
