/*
 * Fits the shared OfferDialog to the word challenge. Side hands the base the registry slots, save
 * and reset functions, record check and text keys, and SetValueContent turns a record into the
 * word shown. Both the check and the display parse with the limits held in Modules at that moment.
 */
#include "game/progression/ChallengeController.h"

#include "game/core/Modules.h"
#include "game/core/OfferRecords.h"
#include "game/i18n/AllLanguages.h"

namespace tz {

TZ_REFLECT(ChallengeController) {
  t.ListInstances();  // the dumps find it without a tree walk
  ReflectShared(t);
  // GetNew and GetValue belong to OfferDialog; the casts turn their pointers into ones of this
  // class, as the type description needs.
  t.Field("textValueText", &ChallengeController::textValueText)
      .Method("GetNewChallenge", static_cast<void (ChallengeController::*)()>(&OfferDialog::GetNew))
      .Method("GetValueChallenge",
              static_cast<void (ChallengeController::*)()>(&OfferDialog::GetValue))
      .Method("SetValueContent", &ChallengeController::SetValueContent);
}

namespace {
bool CheckChallenge(const std::string& record, std::string* why) {
  return ParseChallengeRecord(record, OfferLimits::FromModules(), why).has_value();
}
}  // namespace

// The list is positional, so its order must match OfferSide's members. The entries are addresses,
// so the base works on the live registry values.
OfferSide ChallengeController::Side() const {
  return {&Modules::dataChallengeUse,
          &Modules::dataChallengeNew,
          &Modules::dataChallengeOld,
          &Modules::newChallenge,
          &Modules::autoGetChallenge,
          &Modules::linkGetChallenge,
          "ChallengeQorv",
          &Modules::SaveDataChallenge,
          &Modules::ResetChallenge,
          &CheckChallenge,
          "menuChallenge",
          "menuTitleChallenge",
          "menuNoteChallenge",
          "menuNoChallenge"};
}

void ChallengeController::SetValueContent(const std::string& dataString) {
  auto c = ParseChallengeRecord(dataString, OfferLimits::FromModules());
  // A record that does not parse leaves the label untouched and takes the failure path.
  if (!c) {
    HandleFailLoad();
    return;
  }
  // Letters are strings, not single chars, so one may take several bytes; "S", "K", "I" give
  // "SKI".
  std::string word;
  for (const std::string& l : c->letters) word += l;
  AllLanguages::SetLabelText(textValueText, word, LangFont::A);
}

}  // namespace tz
