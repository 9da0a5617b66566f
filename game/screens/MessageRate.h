// The review dialog of the menu (opened by its button and by the menu's prompt after the
// third game): a title, a note and a rate button that opens the game's store page with the
// device's address opener and remembers that the player rated (the prompt stops coming).
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"
#include "game/screens/MenuDialog.h"

namespace tz {

class MessageRate : public MenuDialog {
  TZ_COMPONENT(MessageRate)
 public:
  Text* textTitle = nullptr;
  Text* textNote = nullptr;
  Text* textButton = nullptr;

  void StartShowMessage() override;
  void Update() override;
  // Opens the store page (linkChange followed by linkStoreGame, both settings), sets
  // clickRate to 1, saves it and closes.
  void ButtonRateClick();
  void ButtonCloseClick();
  void HideMessageBox();
};

}  // namespace tz
