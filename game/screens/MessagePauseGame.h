// The pause dialog (MessagePauseGame on mesPauseGame): it stops the game clock, and its resume
// button starts the "Resume in" count (MessageTimeCount) that restarts the clock.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"
#include "game/i18n/LanguageScreen.h"

namespace tz {

class MessagePauseGame : public Component, public LanguageScreen {
  TZ_COMPONENT(MessagePauseGame)
 public:
  GameObject* countTimeResume = nullptr;
  GameObject* effectCount = nullptr;
  GameObject* butShareVideo = nullptr;
  Text* textSetting = nullptr;
  Text* textGoHome = nullptr;
  Text* textButUpVideo = nullptr;

  void Update() override;
  void ShowMessageBox();
  // Sets the dialog's texts and fonts in the current language (also while it shows).
  void UpdateLanguages();
  void RelabelLanguage() override { UpdateLanguages(); }
  void ButtonCloseClick();
  void ButtonHomeClick();
  // The end of the dialog's close animation.
  void HideMessageBox();
};

}  // namespace tz
