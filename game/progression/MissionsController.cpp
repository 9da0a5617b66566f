/*
 * Gives the shared offer dialog its mission side. The base class fetches, checks, takes and drops
 * offers through the pointers that Side returns, and calls SetValueContent whenever a record is to
 * be shown. The records themselves stay in Modules.
 */
#include "game/progression/MissionsController.h"

#include "game/core/Modules.h"
#include "game/core/OfferRecords.h"
#include "game/i18n/AllLanguages.h"

namespace tz {

// The base class's GetNew and GetValue are registered under mission names; the casts turn their
// OfferDialog member pointers into the MissionsController type.
TZ_REFLECT(MissionsController) {
  t.ListInstances();  // the dumps find it without a tree walk
  ReflectShared(t);
  t.Field("iconRequire", &MissionsController::iconRequire)
      .Field("numRequire", &MissionsController::numRequire)
      .Field("iconResult", &MissionsController::iconResult)
      .Field("numResult", &MissionsController::numResult)
      .Method("GetNewMissions", static_cast<void (MissionsController::*)()>(&OfferDialog::GetNew))
      .Method("GetValueMissions",
              static_cast<void (MissionsController::*)()>(&OfferDialog::GetValue))
      .Method("SetValueContent", &MissionsController::SetValueContent);
}

namespace {
// Fits the parser to the plain function pointer in OfferSide; the parsed value is dropped and only
// its presence counts.
bool CheckMission(const std::string& record, std::string* why) {
  return ParseMissionRecord(record, OfferLimits::FromModules(), why).has_value();
}
}  // namespace

OfferSide MissionsController::Side() const {
  // Filled by position, so the order must follow OfferSide. Neighbouring fields share types, and
  // swapping two of them would still compile.
  return {&Modules::dataMissionsUse,
          &Modules::dataMissionsNew,
          &Modules::dataMissionsOld,
          &Modules::newMissions,
          &Modules::autoGetMissions,
          &Modules::linkGetMissions,
          "MissionsQorv",
          &Modules::SaveDataMissions,
          &Modules::ResetMissions,
          &CheckMission,
          "menuMissions",
          "menuTitleMissions",
          "menuNoteMissions",
          "menuNoMissions"};
}

void MissionsController::SetValueContent(const std::string& dataString) {
  // Only records that passed the checks come here; one that does not is shown as nothing.
  auto m = ParseMissionRecord(dataString, OfferLimits::FromModules());
  if (!m) {
    // ShowOffer has already switched the offer widgets on, so this turns them off again and brings
    // back the empty state.
    HandleFailLoad();
    return;
  }
  // The item indexes listMissions and the kind indexes listIconBonus directly, so the limits used
  // for parsing must agree with the lengths of both lists.
  if (iconRequire) iconRequire->sprite = Modules::listMissions[m->item].icon;
  AllLanguages::SetLabelText(numRequire, "x" + std::to_string(m->count), LangFont::A);
  if (iconResult) iconResult->sprite = Modules::listIconBonus[m->kind];
  AllLanguages::SetLabelText(numResult, "x" + std::to_string(m->amount), LangFont::A);
}

}  // namespace tz
