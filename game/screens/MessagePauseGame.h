// The pause dialog (MessagePauseGame on mesPauseGame) with its "Resume in" count: the count
// panel (MessageTimeCount) and the count effect (UpdateCountTime), whose animation calls
// UpdateValueCount once per number while the game clock is stopped.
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

class MessageTimeCount : public Component {
  TZ_COMPONENT(MessageTimeCount)
 public:
  GameObject* effectTimeShow = nullptr;
  Vec3 pointShow{0.0f, -35.0f, 0.0f};
  int numberBegin = 3;
  Text* textStartIn = nullptr;

  void StartCount();
};

class UpdateCountTime : public Component {
  TZ_COMPONENT(UpdateCountTime)
 public:
  GameObject* parentMe = nullptr;
  int timeBegin = 3;
  Text* myText = nullptr;

  void Start() override;
  void UpdateValueCount();
};

}  // namespace tz
