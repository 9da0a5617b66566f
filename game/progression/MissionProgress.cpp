/*
 * Tracks the active mission and challenge during a run and draws their panels. PickMissionItem and
 * PickLetter advance the counters in Modules; an unfinished pickup refreshes and shows its panel,
 * while the last one files the record as old, clears the active one, hides the panel and hands the
 * reward to RunEnd. The object has no state of its own, so the panel methods can redraw from
 * Modules at any time.
 */
#include "game/progression/MissionProgress.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/screens/RunEnd.h"

namespace tz {

namespace {

constexpr Vec4 kPicked{1.0f, 0.92f, 0.016f, 1.0f};
constexpr Vec4 kMissing{0.0f, 40.0f / 255.0f, 70.0f / 255.0f, 1.0f};

// Accepts null, since a scene may have no such panel.
void Show(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

// Every text of `root` and its descendants on objects of this name (the label and its shadow).
void SetTexts(GameObject* root, std::string_view name, const std::string& text) {
  if (!root) return;
  if (root->name() == name)
    if (auto* t = root->GetComponent<Text>()) AllLanguages::SetLabelText(t, text, LangFont::A);
  for (GameObject* c : root->children()) SetTexts(c, name, text);
}

}  // namespace

void MissionProgress::PickMissionItem() {
  // Nothing active (or a stored record this scene cannot use): the pickup counts for nothing.
  if (Modules::dataMissionsUse.empty() || Modules::totalItemMissions < 1) return;
  Modules::runItemMissions += 1;
  // With a total of 3, the first two pickups show "1/3" and "2/3"; the third ends the mission and
  // returns before the panel is redrawn.
  if (Modules::runItemMissions == Modules::totalItemMissions) {
    Modules::newMissions = false;
    // The copy has to come before the clear below, which would otherwise lose the record.
    Modules::dataMissionsOld = Modules::dataMissionsUse;
    Modules::SaveDataMissionsOld();
    Modules::dataMissionsUse.clear();
    Modules::SaveDataMissions();
    Show(Modules::panelMissions, false);
    RunEnd::BonusMissionsChallenge(Modules::indexBonusMissions, "", Modules::totalBonusMissions);
    return;
  }
  UpdateValueMissions();
  Show(Modules::panelMissions, true);
}

// Returns true only for a letter that is accepted and leaves the word unfinished. For "S", "K",
// "I", taking "S" at 0 returns true, "I" at 2 is then refused because place 1 is next, and after
// "K" the final "I" completes the word and returns false. The index also tells repeated letters
// apart.
bool MissionProgress::PickLetter(const std::string& value, int index) {
  if (Modules::dataChallengeUse.empty()) return false;
  auto& got = Modules::listTextColect;
  const auto& want = Modules::listTextRequire;
  // A letter set up for a place of the word that is filled already counts for nothing.
  if (index != static_cast<int>(got.size()) || got.size() >= want.size() || want[index] != value)
    return false;
  got.push_back(value);
  if (got.size() == want.size()) {
    Modules::newChallenge = false;
    Modules::dataChallengeOld = Modules::dataChallengeUse;
    Modules::SaveDataChallengeOld();
    Modules::dataChallengeUse.clear();
    Modules::SaveDataChallenge();
    Show(Modules::panelChallenge, false);
    RunEnd::BonusMissionsChallenge(Modules::indexBonusChallenge, "", Modules::totalBonusChallenge);
    return false;
  }
  UpdateValueChallenge();
  Show(Modules::panelChallenge, true);
  return true;
}

void MissionProgress::UpdateValueMissions() {
  GameObject* panel = Modules::panelMissions;
  if (!panel) return;
  int i = Modules::indexItemMissions;
  // A mission index outside listMissions clears the sprite, so no earlier mission's icon remains.
  if (GameObject* icon = Modules::GetChildGameObject(panel, "IconMissions"))
    if (auto* img = icon->GetComponent<Image>())
      img->sprite = i >= 0 && i < static_cast<int>(Modules::listMissions.size())
                        ? Modules::listMissions[i].icon
                        : nullptr;
  SetTexts(
      panel, "TextMissions",
      std::to_string(Modules::runItemMissions) + "/" + std::to_string(Modules::totalItemMissions));
}

// Rebuilds the row of letters: the first child named "Text" is kept as the template and first
// letter, the other children are removed, and one clone is made for each further letter.
void MissionProgress::UpdateValueChallenge() {
  GameObject* panel = Modules::panelChallenge;
  GameObject* content = panel ? Modules::GetChildGameObject(panel, "Content") : nullptr;
  if (!content || !Modules::world) return;
  World& w = *Modules::world;
  GameObject* first = nullptr;
  // Walks a copy of the child list, so changes to the real one during the loop cannot disturb it.
  for (GameObject* c : std::vector<GameObject*>(content->children())) {
    if (c->destroyed()) continue;
    if (c->name() == "Text" && !first) {
      first = c;
      continue;
    }
    // Off at once, so the layout of this frame has only the new letters.
    c->SetActive(false);
    w.Destroy(c);
  }
  if (!first) return;
  const auto& want = Modules::listTextRequire;
  // An empty word hides the template instead of removing it, so the next rebuild still finds it.
  first->SetActive(!want.empty());
  for (size_t i = 0; i < want.size(); ++i) {
    GameObject* g = first;
    if (i > 0) {
      g = w.Clone(first, content);
      // Clones become "Text1", "Text2" and so on; the plain name "Text" must stay the template's,
      // as the search above relies on it.
      g->setName("Text" + std::to_string(i));
      g->SetActive(true);
    }
    if (auto* t = g->GetComponent<Text>()) {
      AllLanguages::SetLabelText(t, want[i], LangFont::A);
      // Letters are collected strictly in order, so the count alone tells which are picked: with 2
      // collected, places 0 and 1 are yellow.
      t->color = i < Modules::listTextColect.size() ? kPicked : kMissing;
    }
  }
}

void MissionProgress::Install() {
  // One static instance serves both interfaces and outlives every run; a repeated call sets the
  // same pointers again.
  static MissionProgress progress;
  MissionPickups::Set(&progress);
  MissionPanels::Set(&progress);
}

}  // namespace tz
