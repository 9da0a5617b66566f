// MessageListLanguage: the language list dialog. It lists every offered language, each row with
// its flag and its own name in its own script; a row's tap makes that language the current one,
// stores the choice, re-labels the screens that can show behind the dialog and closes it. The
// back key closes it without a change.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace tz {

class MessageListLanguage : public Component {
  TZ_COMPONENT(MessageListLanguage)
 public:
  // The settings dialog and the pause dialog, re-labelled after a choice while they show
  // (through the LanguageScreen their components implement).
  GameObject* settingBox = nullptr;
  GameObject* pauseBox = nullptr;
  // The main page, re-labelled after a choice (its LanguageScreen); when unset, the scene's
  // "MainCamera", which carries the main page.
  GameObject* mainPage = nullptr;
  // The list container; its child "Item" (children "Avatar", an image, and "Name", a text)
  // is the row template and the first row.
  GameObject* contentList = nullptr;
  Text* textTitle = nullptr;

  void Update() override;
  // Shows the dialog with its opening animation ("TriOpen") and fills the list.
  void ShowMessageBox();
  // Fills the list: one row per offered language, in language order.
  void StartShowMessage();
  // Makes language `indexLang` the current one (ignored when it is not an offered language).
  void ChangeLanguage(int indexLang);
  // The closing animation ("TriClose") and the button sound.
  void CloseListLanguage();
  // The end of the closing animation (at once without an animator).
  void HideMessageBox();
};

}  // namespace tz

namespace tz {
// Registers the dialog, its rows and AutoScaleUILabel with the reflection tables.
void RegisterLanguageTypes();
}  // namespace tz
