// A free-reward dialog of the menu: once `secondsCooldown` seconds have passed since its last
// use (a local date-time saved under `prefix`, so the wait runs on while the game is closed),
// its button asks for a rewarded video; a video watched to the end pays (1 key, or 1 or 2
// hoverboards up to their cap) and saves at once. A video that fails or is closed early pays
// nothing; the cooldown restarts at the claim either way, and a claim pays at most once.
//
// A local clock that reads earlier than the saved moment (a daylight-saving change, a flight
// west, a clock set back) restarts the cooldown from now and leaves the owned counts as they
// are: a wait is never shortened by it, and nothing is paid or taken.
//
// The twins CooldownKey and CooldownSkis set the reward's prefix, marker and texts.
#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"
#include "game/screens/MenuDialog.h"

namespace tz {

class CooldownBox : public MenuDialog {
 public:
  // The main page opens the dialog (switched on, "TriOpen") and starts it here.
  void StartShowMessage() override { ShowMessageBox(); }
  // The device's back key closes the dialog while it shows.
  void Update() override;
  int secondsCooldown = 15;
  Image* runProgress = nullptr;  // fill 0 to 1: the cooldown's progress
  Text* textNumMenu = nullptr;   // the menu's label of the owned count
  GameObject* messageBox = nullptr;
  bool allowClick = false;
  Text* textTitle = nullptr;
  Text* textInfo = nullptr;
  Text* textStatus = nullptr;
  Text* textCount = nullptr;  // the owned count, in the dialog
  std::string prefix = "GetKey";
  std::string marker = "Key";  // written to itemBonusViewAds
  std::string keyTitle = "menuGetKeys";
  std::string keyInfo = "menuNoteKeys";
  double secondsSince = 0.0;  // from the saved moment at the last tick
  int claims = 0;             // claims made (videos asked for)
  int paid = 0;               // claims paid
  bool waitingVideo = false;  // a claim's video has not reported yet

  // The menu's button: opens the dialog.
  void OpenFromMenu();
  void ShowMessageBox();
  void UpdateTime();
  void ButtonViewAdsClick();
  void CallReward(bool obj);
  void ButtonCloseClick();
  // The end of the closing animation: the dialog goes away.
  void HideMessageBox();
  void ChangeAllLanguage();
  // The payout of a watched video, by Modules::itemBonusViewAds ("Skis" or "Key").
  static void RewardKeysSkis();

 private:
  void ShowCount();
};

// The fields and operations of a CooldownBox, for the twins' type descriptions.
template <class T>
void ReflectCooldown(TypeBuilder<T>& t) {
  t.Field("secondsCooldown", static_cast<int T::*>(&T::secondsCooldown))
      .Field("runProgress", static_cast<Image * T::*>(&T::runProgress))
      .Field("textNumMenu", static_cast<Text * T::*>(&T::textNumMenu))
      .Field("messageBox", static_cast<GameObject * T::*>(&T::messageBox))
      .Field("allowClick", static_cast<bool T::*>(&T::allowClick))
      .Field("textTitle", static_cast<Text * T::*>(&T::textTitle))
      .Field("textInfo", static_cast<Text * T::*>(&T::textInfo))
      .Field("textStatus", static_cast<Text * T::*>(&T::textStatus))
      .Field("textCount", static_cast<Text * T::*>(&T::textCount))
      .Field("secondsSince", static_cast<double T::*>(&T::secondsSince))
      .Field("claims", static_cast<int T::*>(&T::claims))
      .Field("paid", static_cast<int T::*>(&T::paid))
      .Field("waitingVideo", static_cast<bool T::*>(&T::waitingVideo))
      .Method("OpenFromMenu", static_cast<void (T::*)()>(&T::OpenFromMenu))
      .Method("ShowMessageBox", static_cast<void (T::*)()>(&T::ShowMessageBox))
      .Method("UpdateTime", static_cast<void (T::*)()>(&T::UpdateTime))
      .Method("ButtonViewAdsClick", static_cast<void (T::*)()>(&T::ButtonViewAdsClick))
      .Method("CallReward", static_cast<void (T::*)(bool)>(&T::CallReward))
      .Method("ButtonCloseClick", static_cast<void (T::*)()>(&T::ButtonCloseClick))
      .Method("HideMessageBox", static_cast<void (T::*)()>(&T::HideMessageBox));
}

}  // namespace tz
