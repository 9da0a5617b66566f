// What the missions dialog and the challenge dialog share: the offer fetched from the score
// service, its Apply/Cancel button, the empty state and the dialog's texts. Each side names its
// own registry fields, request and texts (OfferSide); MissionsController and ChallengeController
// add how a record is shown.
//
// A reply is taken only when the whole record passes the checks of game/core/OfferRecords (and
// is not the record completed today): a failed, empty, "null" or garbled reply shows the empty
// state and changes nothing stored.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Task.h"
#include "engine/ui/Widgets.h"
#include "game/screens/MenuDialog.h"

namespace tz {

// One side's registry fields, request and texts.
struct OfferSide {
  std::string* use;    // the active record (saved), empty when none
  std::string* fresh;  // the last record fetched
  std::string* old;    // the last record completed (saved)
  bool* isNew;         // a new calendar day since the last completion
  bool* autoGet;       // take the next good offer without a press
  std::string* link;   // the request address
  const char* table;   // the form's "table" field
  void (*saveUse)();
  void (*reset)();
  // True when the record is well formed for this side; `why` says what is wrong.
  bool (*check)(const std::string& record, std::string* why);
  const char* keyTitle;
  const char* keyInfo;
  const char* keyNote;
  const char* keyNone;
};

class OfferDialog : public MenuDialog {
 public:
  GameObject* messageBox = nullptr;     // the dialog (its Animator has TriOpen / TriClose)
  GameObject* parentContent = nullptr;  // what shows an offer
  Image* imageButApplyCancel = nullptr;
  Text* textApplyCancel = nullptr;
  Vec4 colorApply{0.18f, 0.75f, 0.31f, 1.0f};
  Vec4 colorCancel{0.89f, 0.23f, 0.23f, 1.0f};
  float requestTime = 0.1f;  // seconds between looks at the request
  float maxTime = 10.0f;     // seconds of looking before waiting for the request's own end
  Text* textTitle = nullptr;
  Text* textInfo = nullptr;
  Text* textNote = nullptr;
  Text* textNoContent = nullptr;

  // For the dumps and tests: the button's state, the requests under way, why the last reply
  // was refused (empty when it was taken).
  bool showsCancel = false;
  int requestsRunning = 0;
  std::string lastRefusal;

  void Update() override;

  // The main page's button: shows the dialog, fires "TriOpen" and fills it.
  void ShowMessage();
  // The main page opened the dialog (MenuDialog): fills it in the current language.
  void StartShowMessage() override { StartShowMessage(true); }
  void StartShowMessage(bool updateLanguages);
  void UpdateLanguage();
  void ButtonApplyCancelClick();
  void ButtonCloseClick();
  // The close animation's end.
  void HideMessageBox();
  // The empty state: nothing to take.
  void HandleFailLoad();
  // Takes the fetched offer.
  void GetNew();
  // Starts the request routine.
  void GetValue();
  // Shows a record in the dialog's offer widgets.
  virtual void SetValueContent(const std::string& dataString) = 0;

  // Whether the empty state shows.
  bool ShowsNothing() const;

 protected:
  virtual OfferSide Side() const = 0;

  // Registers the shared fields and operations under both sides' names.
  template <class C>
  static void ReflectShared(TypeBuilder<C>& t);

 private:
  Task Request(std::weak_ptr<void> life);
  void ShowButton(bool cancel);
  void ShowOffer(const std::string& record);
};

template <class C>
void OfferDialog::ReflectShared(TypeBuilder<C>& t) {
  t.Field("messageBox", static_cast<GameObject * C::*>(&OfferDialog::messageBox))
      .Field("parentContent", static_cast<GameObject * C::*>(&OfferDialog::parentContent))
      .Field("imageButApplyCancel", static_cast<Image * C::*>(&OfferDialog::imageButApplyCancel))
      .Field("textApplyCancel", static_cast<Text * C::*>(&OfferDialog::textApplyCancel))
      .Field("colorApply", static_cast<Vec4 C::*>(&OfferDialog::colorApply))
      .Field("colorCancel", static_cast<Vec4 C::*>(&OfferDialog::colorCancel))
      .Field("requestTime", static_cast<float C::*>(&OfferDialog::requestTime))
      .Field("maxTime", static_cast<float C::*>(&OfferDialog::maxTime))
      .Field("textTitle", static_cast<Text * C::*>(&OfferDialog::textTitle))
      .Field("textInfo", static_cast<Text * C::*>(&OfferDialog::textInfo))
      .Field("textNote", static_cast<Text * C::*>(&OfferDialog::textNote))
      .Field("textNoContent", static_cast<Text * C::*>(&OfferDialog::textNoContent))
      .Field("showsCancel", static_cast<bool C::*>(&OfferDialog::showsCancel))
      .Field("requestsRunning", static_cast<int C::*>(&OfferDialog::requestsRunning))
      .Field("lastRefusal", static_cast<std::string C::*>(&OfferDialog::lastRefusal))
      .Method("ShowMessage", static_cast<void (C::*)()>(&OfferDialog::ShowMessage))
      .Method("StartShowMessage", static_cast<void (C::*)(bool)>(&OfferDialog::StartShowMessage))
      .Method("UpdateLanguage", static_cast<void (C::*)()>(&OfferDialog::UpdateLanguage))
      .Method("ButtonApplyCancelClick",
              static_cast<void (C::*)()>(&OfferDialog::ButtonApplyCancelClick))
      .Method("ButtonCloseClick", static_cast<void (C::*)()>(&OfferDialog::ButtonCloseClick))
      .Method("HideMessageBox", static_cast<void (C::*)()>(&OfferDialog::HideMessageBox))
      .Method("HandleFailLoad", static_cast<void (C::*)()>(&OfferDialog::HandleFailLoad));
}

}  // namespace tz
