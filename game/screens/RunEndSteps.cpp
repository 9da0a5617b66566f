/*
 * Passes the interface's calls on to RunEnd's static functions, except the save-me step, which
 * starts the dialog component found on its box.
 */
#include "game/screens/RunEndSteps.h"

#include "game/core/Modules.h"
#include "game/screens/MessageSaveMe.h"
#include "game/screens/RunEnd.h"

namespace tz {

RunEndSteps& RunEndSteps::Instance() {
  // Built on the first call and kept until the program ends.
  static RunEndSteps steps;
  return steps;
}

void RunEndSteps::StartSaveMe() {
  // Without a box or its dialog nothing starts.
  if (GameObject* box = Modules::mesSaveMeBox)
    if (auto* dialog = box->GetComponent<MessageSaveMe>()) dialog->StartShowMessage();
}

void RunEndSteps::HandleGameOver() { RunEnd::HandleGameOver(); }

void RunEndSteps::BonusMissionsChallenge(int kind, const std::string& title, int amount) {
  RunEnd::BonusMissionsChallenge(kind, title, amount);
}

void RunEndSteps::ShowMessageBonusRoad(int kind) { RunEnd::ShowMessageBonusRoad(kind); }

}  // namespace tz
