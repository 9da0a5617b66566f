/*
 * Builds one dump section from the registry and from live scene components, changing nothing in
 * either. Write finds the two dialogs, gathers the records and progress, and lets Panel, Dialog
 * and Tokens add what the scene shows. RegisterMissionsScriptHooks has to run before the section
 * can appear.
 */
#include "game/progression/MissionsScriptHooks.h"

#include "engine/core/ScriptHooks.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/Modules.h"
#include "game/progression/ChallengeController.h"
#include "game/progression/MissionsController.h"
#include "game/track/ItemInformation.h"

namespace tz {

using Line = ScriptHooks::Line;

namespace {

// Returns the first instance whose object is not destroyed, or null. The cast relies on Instances
// giving only components of the type asked for.
template <class C>
C* FindDialog(World& world) {
  for (Component* c : world.Instances(C::StaticType()))
    if (!c->gameObject()->destroyed()) return static_cast<C*>(c);
  return nullptr;
}

// The mission items and letters the track shows now (armed and switched on).
void Tokens(World& world, Line& mission, Line& challenge) {
  // The two onTrack values differ in form: missions give a number, challenges an array of letter
  // texts in the order Instances lists them, with repeats kept.
  int items = 0;
  Line letters = Line::array();
  for (Component* c : world.Instances(ItemInformation::StaticType())) {
    auto* item = static_cast<ItemInformation*>(c);
    if (item->gameObject()->destroyed() || !item->startNow ||
        !item->gameObject()->activeInHierarchy())
      continue;
    if (item->typeItem == TypeItems::missions) ++items;
    if (item->typeItem == TypeItems::challenge) letters.push_back(item->valueText);
  }
  mission["onTrack"] = items;
  challenge["onTrack"] = letters;
}

// Falls back to the component's own object when no message box is set, as OfferDialog does when it
// opens and closes. A missing dialog gives a null value instead of an object.
Line Dialog(const OfferDialog* d) {
  if (!d) return nullptr;
  Line out;
  const GameObject* box = d->messageBox ? d->messageBox : d->gameObject();
  out["shown"] = box->activeInHierarchy();
  out["button"] = d->showsCancel ? "cancel" : "apply";
  out["empty"] = d->ShowsNothing();
  out["requests"] = d->requestsRunning;
  out["refused"] = d->lastRefusal;
  return out;
}

// Empty texts are left out, so a panel with nothing written on it still gives an object with an
// empty list, while a missing panel gives null.
Line Panel(GameObject* panel) {
  if (!panel) return nullptr;
  Line out;
  out["shown"] = panel->activeInHierarchy();
  Line texts = Line::array();
  std::vector<Text*> list;
  panel->GetComponentsInChildren<Text>(list, false);
  for (Text* t : list)
    if (!t->gameObject()->destroyed() && !t->text.empty()) texts.push_back(t->text);
  out["texts"] = texts;
  return out;
}

void Write(World& world, Line& line) {
  auto* missions = FindDialog<MissionsController>(world);
  auto* challenge = FindDialog<ChallengeController>(world);
  // A scene with neither dialog nor panel gets no section at all; any one of the four is enough to
  // write it in full.
  if (!missions && !challenge && !Modules::panelMissions && !Modules::panelChallenge) return;
  Line m;
  m["active"] = Modules::dataMissionsUse;
  m["fetched"] = Modules::dataMissionsNew;
  m["completed"] = Modules::dataMissionsOld;
  m["progress"] = Modules::runItemMissions;
  m["total"] = Modules::totalItemMissions;
  m["panel"] = Panel(Modules::panelMissions);
  m["dialog"] = Dialog(missions);
  Line c;
  c["active"] = Modules::dataChallengeUse;
  c["fetched"] = Modules::dataChallengeNew;
  c["completed"] = Modules::dataChallengeOld;
  // The lists hold one text per letter and are joined in list order: "C", "A" becomes "CA".
  std::string got;
  for (const std::string& l : Modules::listTextColect) got += l;
  std::string want;
  for (const std::string& l : Modules::listTextRequire) want += l;
  c["collected"] = got;
  c["word"] = want;
  c["reward"] = Modules::totalBonusChallenge;
  c["panel"] = Panel(Modules::panelChallenge);
  c["dialog"] = Dialog(challenge);
  // Adds its key to both objects, so it has to run before they are placed in the output.
  Tokens(world, m, c);
  Line out;
  out["mission"] = m;
  out["challenge"] = c;
  line["missions"] = out;
}

}  // namespace

void RegisterMissionsScriptHooks() {
  ScriptHooks::AddSection(ScriptHooks::kScreens + 5, "missions", &Write);
}

}  // namespace tz
