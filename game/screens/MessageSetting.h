// The settings dialog: language, music and sound effects on or off, the effects level, the
// swipe sensitivity, the source of the rivals, the curved world, the privacy-policy page and
// quit. Every change applies at once and saves the whole settings group.
#pragma once
#include <utility>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Widgets.h"
#include "game/i18n/LanguageScreen.h"

namespace tz {

class MessageSetting : public Component, public LanguageScreen {
  TZ_COMPONENT(MessageSetting)
 public:
  Text* valueLanguage = nullptr;
  Text* valueVolumeBG = nullptr;
  Text* valueVolumeAT = nullptr;
  Text* valueReducedEffect = nullptr;
  Text* valueSkyEffect = nullptr;
  Text* valueCountryEnemy = nullptr;
  Text* valueCurvedWorld = nullptr;
  Image* iconFlag = nullptr;
  Slider* sliderSensitivity = nullptr;
  GameObject* listLanguages = nullptr;  // the language list dialog, when there is one
  GameObject* curvedWorld = nullptr;    // the object that carries the curved-world look
  Text* textTitle = nullptr;
  Text* textLanguage = nullptr;
  Text* textBGMusic = nullptr;
  Text* textAGMusic = nullptr;
  Text* textLevelEffect = nullptr;
  Text* textSkyEffect = nullptr;
  Text* textSensitivity = nullptr;
  Text* textCompetitor = nullptr;
  Text* textCurvedWorld = nullptr;
  Text* textButtonPrivacyPolicy = nullptr;
  Text* textButtonQuitGame = nullptr;

  void Update() override;
  void StartShowMessage();
  void RelabelLanguage() override { StartShowMessage(); }
  void ButtonLanguageClick();
  void ButtonVolumeBGClick();
  void ButtonVolumeATClick();
  void ButtonReducedEffects();
  void SliderSensitivity();
  void ButtonCountryEnemy();
  void ButtonCurvedWorld();
  void ButtonCloseMessage();
  void ButtonPrivacyPolicy();
  void ButtonQuitGame();
  // The end of the close animation.
  void HideMessageBox();

 private:
  void UpdateLabels();
  // The captions' alignments as authored (left to right), mirrored for a right-to-left
  // language.
  std::vector<std::pair<Text*, TextAnchor>> authoredAlignment_;
};

}  // namespace tz
