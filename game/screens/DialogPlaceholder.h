// A menu dialog whose own contents come later (missions, challenge, free keys and hoverboards,
// finding an opponent): it shows its title and, when set, a note, in the current language,
// and closes from its close button or the back key, so the menu's buttons open a real dialog
// now. A dialog built later replaces this component on the same object.
#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"
#include "game/screens/MenuDialog.h"

namespace tz {

class DialogPlaceholder : public MenuDialog {
  TZ_COMPONENT(DialogPlaceholder)
 public:
  std::string keyTitle;  // text keys of the title and the note (empty: left as authored)
  std::string keyNote;
  std::string keyButton;  // text key of the label of a button the dialog offers, if any
  Text* textTitle = nullptr;
  Text* textNote = nullptr;
  Text* textButton = nullptr;
  int shown = 0;  // times the dialog was opened

  // The main page calls it right after it switched the dialog on and fired "TriOpen".
  void StartShowMessage() override;
  void Update() override;
  // The close button and the back key: "TriClose", then the button sound; the animation's
  // end (or at once without an animator) switches the dialog off.
  void ButtonCloseClick();
  void HideMessageBox();
};

}  // namespace tz
