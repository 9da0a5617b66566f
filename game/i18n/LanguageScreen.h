// A screen that shows texts of the current language and sets them again when the player picks
// another one. The language list calls it after a choice; the screens, in a module above this
// one, implement it on their components (the settings dialog, the pause dialog, the main page).
#pragma once

namespace tz {

class LanguageScreen {
 public:
  // Sets every text and font of the screen in `Modules::indexLanguage`.
  virtual void RelabelLanguage() = 0;

 protected:
  ~LanguageScreen() = default;
};

}  // namespace tz
