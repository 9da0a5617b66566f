/*
 * Shows and changes the player's settings, which live as numbers in Modules and not in the dialog.
 * A value button changes its number, redraws the value captions through UpdateLabels, saves and
 * plays the button sound. The slider stores and saves its number in the same way, without captions
 * or sound. StartShowMessage has to run at each showing, since it brings texts, alignments and
 * slider in line with the current language and values.
 */
#include "game/screens/MessageSetting.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/OpenAddress.h"
#include "engine/platform/QuitRequest.h"
#include "game/core/Modules.h"
#include "game/i18n/Languages.h"
#include "game/i18n/MessageListLanguage.h"
#include "game/screens/ObjectCalls.h"
#include "game/screens/PageMainGame.h"

namespace tz {

TZ_REFLECT(MessageSetting) {
  t.Field("valueLanguage", &MessageSetting::valueLanguage)
      .Field("valueVolumeBG", &MessageSetting::valueVolumeBG)
      .Field("valueVolumeAT", &MessageSetting::valueVolumeAT)
      .Field("valueReducedEffect", &MessageSetting::valueReducedEffect)
      .Field("valueSkyEffect", &MessageSetting::valueSkyEffect)
      .Field("valueCountryEnemy", &MessageSetting::valueCountryEnemy)
      .Field("valueCurvedWorld", &MessageSetting::valueCurvedWorld)
      .Field("iconFlag", &MessageSetting::iconFlag)
      .Field("sliderSensitivity", &MessageSetting::sliderSensitivity)
      .Field("listLanguages", &MessageSetting::listLanguages)
      .Field("curvedWorld", &MessageSetting::curvedWorld)
      .Field("textTitle", &MessageSetting::textTitle)
      .Field("textLanguage", &MessageSetting::textLanguage)
      .Field("textBGMusic", &MessageSetting::textBGMusic)
      .Field("textAGMusic", &MessageSetting::textAGMusic)
      .Field("textLevelEffect", &MessageSetting::textLevelEffect)
      .Field("textSkyEffect", &MessageSetting::textSkyEffect)
      .Field("textSensitivity", &MessageSetting::textSensitivity)
      .Field("textCompetitor", &MessageSetting::textCompetitor)
      .Field("textCurvedWorld", &MessageSetting::textCurvedWorld)
      .Field("textButtonPrivacyPolicy", &MessageSetting::textButtonPrivacyPolicy)
      .Field("textButtonQuitGame", &MessageSetting::textButtonQuitGame)
      .Method("StartShowMessage", &MessageSetting::StartShowMessage)
      .Method("ButtonLanguageClick", &MessageSetting::ButtonLanguageClick)
      .Method("ButtonVolumeBGClick", &MessageSetting::ButtonVolumeBGClick)
      .Method("ButtonVolumeATClick", &MessageSetting::ButtonVolumeATClick)
      .Method("ButtonReducedEffects", &MessageSetting::ButtonReducedEffects)
      .Method("SliderSensitivity", &MessageSetting::SliderSensitivity)
      .Method("ButtonCountryEnemy", &MessageSetting::ButtonCountryEnemy)
      .Method("ButtonCurvedWorld", &MessageSetting::ButtonCurvedWorld)
      .Method("ButtonCloseMessage", &MessageSetting::ButtonCloseMessage)
      .Method("ButtonPrivacyPolicy", &MessageSetting::ButtonPrivacyPolicy)
      .Method("ButtonQuitGame", &MessageSetting::ButtonQuitGame)
      .Method("HideMessageBox", &MessageSetting::HideMessageBox);
}

namespace {
void Set(Text* t, const char* key) { AllLanguages::SetLabel(t, key, LangFont::A); }
// Only 1 reads as on; any other stored number shows as off.
const char* OnOff(int v) { return v == 1 ? "menuOn" : "menuOff"; }

// The mirror of a horizontal alignment: a caption of a right-to-left language reads from the
// right edge of its box, beside its control.
TextAnchor Mirrored(TextAnchor a) {
  // Relies on the anchors being numbered row by row, three to a row from left to right: 5 is row
  // 1, column 2 and becomes 3, while 4 in the middle column stays 4.
  int row = static_cast<int>(a) / 3, column = static_cast<int>(a) % 3;
  return static_cast<TextAnchor>(row * 3 + (2 - column));
}
}  // namespace

// Redraws all the values, not just the changed one, so each button can call it without saying what
// it changed.
void MessageSetting::UpdateLabels() {
  int lang = Modules::indexLanguage;
  // The index is checked because it reads straight into listLangShort; outside the range the
  // caption is a question mark and the flag keeps its picture.
  bool known = lang >= 0 && lang < static_cast<int>(kLanguageCount);
  AllLanguages::SetLabelText(valueLanguage, known ? AllLanguages::listLangShort[lang] : "?",
                             LangFont::A);
  if (iconFlag && known)
    if (Sprite* flag = AllLanguages::Flag(world(), lang)) iconFlag->sprite = flag;
  Set(valueVolumeBG, OnOff(Modules::volumeBackground));
  Set(valueVolumeAT, OnOff(Modules::volumeAction));
  int fx = Modules::reducedEffect;
  // The number counts reductions, so it runs against the caption: 2 is low, 1 is medium and
  // anything else is high.
  Set(valueReducedEffect, fx == 2 ? "menuLow" : fx == 1 ? "menuMedium" : "menuHigh");
  Set(valueSkyEffect, OnOff(Modules::skyEffect));
  Set(valueCountryEnemy, Modules::countryEnemy == 1 ? "menuCountry" : "menuFriend");
  Set(valueCurvedWorld, OnOff(Modules::curvedWorld));
}

void MessageSetting::StartShowMessage() {
  Set(textTitle, "menuSetting");
  Set(textButtonPrivacyPolicy, "menuPrivacyPolicy");
  Set(textButtonQuitGame, "menuQuitGame");
  struct Caption {
    Text* text;
    const char* key;
  };
  // The captions that are mirrored for right-to-left languages. The title and the two button texts
  // set above are left out and keep their alignment.
  const Caption captions[] = {
      {textLanguage, "menuLanguage"},     {textBGMusic, "menuBGMusic"},
      {textAGMusic, "menuActionSound"},   {textLevelEffect, "menuLevelEffect"},
      {textSkyEffect, "menuSkyEffect"},   {textSensitivity, "menuSensitivity"},
      {textCompetitor, "menuCompititor"}, {textCurvedWorld, "menuCurvedWorld"}};
  // Recorded at the first showing, before any mirroring. Recording again after a right-to-left
  // showing would take the mirrored alignments for the authored ones, and the next mirroring would
  // turn them back.
  if (authoredAlignment_.empty())
    for (const Caption& c : captions)
      if (c.text) authoredAlignment_.emplace_back(c.text, c.text->alignment);
  bool rtl = AllLanguages::RightToLeft(Modules::indexLanguage);
  for (const Caption& c : captions) Set(c.text, c.key);
  // Worked out from the recorded alignment each time and not from the current one, so repeated
  // showings do not flip a caption back and forth.
  for (auto& [text, authored] : authoredAlignment_)
    text->alignment = rtl ? Mirrored(authored) : authored;
  UpdateLabels();
  // The language may have changed since the main page set the fonts.
  if (PageMainGame* page = PageMainGame::Find(world())) page->ChangeAllLanguage();
  // Set without notifying, so that filling the slider does not count as a change by the player and
  // save the settings. The stored number is a percentage: 75 puts the slider at 0.75.
  if (sliderSensitivity)
    sliderSensitivity->SetValueWithoutNotify(static_cast<float>(Modules::valueSensitivity) /
                                             100.0f);
}

void MessageSetting::Update() {
  // The back key while the dialog shows closes it (the main page leaves it alone then); over
  // the language list it closes only the list.
  if (listLanguages && listLanguages->activeInHierarchy()) return;
  if (Input::Of(world()).KeyPressed(Key::Back)) ButtonCloseMessage();
}

void MessageSetting::ButtonLanguageClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!listLanguages) return;
  OpenDialog(listLanguages);
  // The list is filled after it is opened, and this dialog stays active beneath it.
  if (auto* list = listLanguages->GetComponent<MessageListLanguage>()) list->StartShowMessage();
}

void MessageSetting::ButtonVolumeBGClick() {
  // Any number other than 1 becomes 1, which agrees with OnOff showing such a number as off.
  Modules::volumeBackground = Modules::volumeBackground == 1 ? 0 : 1;
  UpdateLabels();
  // The menu music again, at the new volume.
  if (GameObject* cam = world().Find("MainCamera"))
    Modules::PlayAudioClipLoop(Modules::audioBackgrond, &cam->transform());
  Modules::SaveSettingValue();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageSetting::ButtonVolumeATClick() {
  // Flipped before the button sound at the end, so that sound is played with the new setting
  // already in place.
  Modules::volumeAction = Modules::volumeAction == 1 ? 0 : 1;
  UpdateLabels();
  Modules::SaveSettingValue();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageSetting::ButtonReducedEffects() {
  int& fx = Modules::reducedEffect;
  // Steps from high to low to medium and back to high, that is 0, 2, 1, 0. As fx is a reference,
  // this writes the setting itself.
  fx = fx == 2 ? 1 : fx == 1 ? 0 : 2;
  UpdateLabels();
  Modules::SaveSettingValue();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageSetting::SliderSensitivity() {
  if (!sliderSensitivity) return;
  // Rounded, not cut off: 0.29 as a float times 100 is just under 29 and a plain cast would store
  // 28. The value would then slip down a step when the dialog shows it again.
  Modules::valueSensitivity =
      static_cast<int>(std::nearbyint(static_cast<double>(sliderSensitivity->value) * 100.0));
  // Called once the new number is stored, and before the save.
  Modules::UpdateValueSensitivity();
  Modules::SaveSettingValue();
}

void MessageSetting::ButtonCountryEnemy() {
  // Tests for 0 where the other switches test for 1, so any number other than 0 goes back to 0,
  // the friend caption.
  Modules::countryEnemy = Modules::countryEnemy == 0 ? 1 : 0;
  UpdateLabels();
  Modules::SaveSettingValue();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageSetting::ButtonCurvedWorld() {
  Modules::curvedWorld = Modules::curvedWorld == 1 ? 0 : 1;
  // The scene object follows at once. Without one the setting still changes and is saved.
  if (curvedWorld) curvedWorld->SetActive(Modules::curvedWorld == 1);
  UpdateLabels();
  Modules::SaveSettingValue();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageSetting::ButtonCloseMessage() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  FireTrigger(gameObject(), "TriClose");
  // Without an animator no close animation can hide the dialog, so it is hidden here. Nothing
  // needs saving on closing, because each change has already saved itself.
  if (!gameObject()->GetComponent<Animator>()) HideMessageBox();
}

void MessageSetting::HideMessageBox() { gameObject()->SetActive(false); }

void MessageSetting::ButtonPrivacyPolicy() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // The dialog stays open behind the page.
  OpenAddress(Modules::linkPrivacyPolicy);
}

void MessageSetting::ButtonQuitGame() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // Only places the request; the dialog is neither closed nor hidden here.
  QuitRequest::Of(world()).Request();
}

}  // namespace tz
