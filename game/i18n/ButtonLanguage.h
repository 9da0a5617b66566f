// ButtonLanguage: one row of the language list; its tap chooses the row's language.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class ButtonLanguage : public Component {
  TZ_COMPONENT(ButtonLanguage)
 public:
  int indexLang = 0;
  // The list dialog's object (its MessageListLanguage).
  GameObject* listLanguageBox = nullptr;

  // The row's Button calls this ("ButtonLanguage.ClickButton").
  void ClickButton();
};

}  // namespace tz
