/*
 * Animates a waiting label through a timer that UpdateText renews by name each time it runs.
 * CallStart begins the chain, and ShowNothingFound breaks it before writing its own text, as a
 * pending step would overwrite it.
 */
#include "game/screens/TextLoading.h"

#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"

namespace tz {

TZ_REFLECT(TextLoading) {
  t.Field("textLoading", &TextLoading::textLoading)
      .Field("originText", &TextLoading::originText)
      .Field("numDots", &TextLoading::numDots)
      .Method("CallStart", &TextLoading::CallStart)
      .Method("UpdateText", &TextLoading::UpdateText);
}

void TextLoading::CallStart() {
  originText = LocalText("topLoading", Modules::indexLanguage);
  CancelInvoke("UpdateText");
  numDots = 0;
  Invoke("UpdateText", 0.25f);
}

void TextLoading::UpdateText() {
  // Counts 1, 2, 3, 0: the first step, a quarter second after CallStart, already shows one dot.
  numDots = numDots >= 3 ? 0 : numDots + 1;
  AllLanguages::SetLabelText(textLoading, originText + std::string(numDots, '.'), LangFont::B);
  Invoke("UpdateText", 1.0f);
}

void TextLoading::ShowNothingFound() {
  CancelInvoke("UpdateText");
  numDots = 0;
  AllLanguages::SetLabelText(textLoading, LocalText("topNone", Modules::indexLanguage),
                             LangFont::B);
}

}  // namespace tz
