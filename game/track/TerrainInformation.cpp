/*
 * Indexes a segment's contents once, remembers where each one stood, and puts them back whenever
 * the segment is laid. GetStart fills two object lists with matching position lists, so it has to
 * run before Restart has anything to reset. Restart either resets everything within the call or
 * rewinds a two-stage cursor, which Update then advances a few steps per frame, replacements first
 * and contents second. ResetInstead and ResetDisplay do the work for one index in both modes.
 */
#include "game/track/TerrainInformation.h"

#include "game/core/Modules.h"
#include "game/track/BarrierController.h"
#include "game/track/ItemInformation.h"

namespace tz {

TZ_REFLECT(TerrainInformation) {
  t.Field("codeTerrain", &TerrainInformation::codeTerrain)
      .Field("lengthTerrain", &TerrainInformation::lengthTerrain)
      .Field("listTerrainRan", &TerrainInformation::listTerrainRan)
      .Field("percentRan", &TerrainInformation::percentRan)
      .Field("supportMenu", &TerrainInformation::supportMenu)
      .Field("objectTwoSide", &TerrainInformation::objectTwoSide)
      .Field("containDisplays", &TerrainInformation::containDisplays)
      .Field("containInsteads", &TerrainInformation::containInsteads)
      .Field("coinDisplays", &TerrainInformation::coinDisplays)
      .Field("coinInsteads", &TerrainInformation::coinInsteads)
      .Field("listObjectChilds", &TerrainInformation::listObjectChilds)
      .Field("runReset", &TerrainInformation::runReset)
      .Field("typeReset", &TerrainInformation::typeReset)
      .Field("startReset", &TerrainInformation::startReset)
      .Field("handelPerTime", &TerrainInformation::handelPerTime)
      .Method("GetStart", &TerrainInformation::GetStart)
      .Method("Restart", &TerrainInformation::Restart)
      .Check(&TerrainInformation::CheckAuthored);
}

// The range test is a negated conjunction, so a NaN length, which fails both comparisons, is
// refused too. A length of 1000 passes, 1000.5 does not.
std::string TerrainInformation::CheckAuthored(const TerrainInformation& t) {
  // The track places segments end to end by their lengths: a length that is not positive
  // lays them backwards or on top of each other, and a huge one leaves the float positions
  // too coarse to move by a frame's step.
  if (!(t.lengthTerrain > 0.0f && t.lengthTerrain <= kLongestSegment))
    return "lengthTerrain " + std::to_string(t.lengthTerrain) +
           " is not a segment length (above 0, at most " +
           std::to_string(static_cast<int>(kLongestSegment)) + ")";
  return {};
}

namespace {
void AddChildren(GameObject* parent, std::vector<GameObject*>& out) {
  if (!parent) return;
  for (GameObject* ch : parent->children()) out.push_back(ch);
}
void AddGrandChildren(GameObject* parent, std::vector<GameObject*>& out) {
  if (!parent) return;
  for (GameObject* group : parent->children()) AddChildren(group, out);
}
}  // namespace

void TerrainInformation::GetStart() {
  // Clearing first lets a repeated call rebuild the lists instead of doubling them.
  listDisplays.clear();
  listInsteads.clear();
  AddChildren(containDisplays, listDisplays);
  AddGrandChildren(coinDisplays, listDisplays);
  for (GameObject* g : listObjectChilds) {
    if (!g) continue;
    if (g->GetComponent<BarrierController>() || g->GetComponent<ItemInformation>())
      listDisplays.push_back(g);
    else
      AddChildren(g, listDisplays);
  }
  AddChildren(containInsteads, listInsteads);
  AddGrandChildren(coinInsteads, listInsteads);
  // Positions are stored at the same index as their object, so the object lists must keep their
  // order and size from here on.
  listOriginPointDisplays.clear();
  listOriginPointInsteads.clear();
  for (GameObject* g : listDisplays)
    listOriginPointDisplays.push_back(g->transform().localPosition());
  for (GameObject* g : listInsteads)
    listOriginPointInsteads.push_back(g->transform().localPosition());
  started_ = true;
}

void TerrainInformation::ResetInstead(size_t i) {
  GameObject* g = listInsteads[i];
  g->transform().setLocalPosition(listOriginPointInsteads[i]);
  g->SetActive(false);
}

void TerrainInformation::ResetDisplay(size_t i) {
  GameObject* g = listDisplays[i];
  g->transform().setLocalPosition(listOriginPointDisplays[i]);
  // Switched on before CallStart, because CallStart may decide against the object and switch it
  // off again.
  g->SetActive(true);
  if (auto* b = g->GetComponent<BarrierController>())
    b->CallStart();
  else if (auto* item = g->GetComponent<ItemInformation>())
    item->CallStart();
}

void TerrainInformation::Restart(bool handleSafe) {
  ++restartCount_;
  lastHandleSafe_ = handleSafe;
  if (objectTwoSide) objectTwoSide->SetActive(Modules::reducedEffect != 2);
  if (!handleSafe) {
    // Cancels a spread reset still in progress; the loops below cover everything it had left.
    startReset = false;
    for (size_t i = 0; i < listInsteads.size(); ++i) ResetInstead(i);
    for (size_t i = 0; i < listDisplays.size(); ++i) ResetDisplay(i);
    return;
  }
  // Rewinding both values makes a segment laid again in mid-reset start over from its first
  // replacement.
  runReset = 0;
  typeReset = 0;
  startReset = true;
}

void TerrainInformation::Update() {
  if (!startReset) return;
  // With 3 replacements, 12 contents and a budget of 10, the first frame resets 3 replacements,
  // spends one step changing stage and resets 6 contents; the second frame resets the last 6 and
  // stops.
  for (int n = 0; n < handelPerTime; ++n) {
    if (typeReset == 0) {
      if (runReset < static_cast<int>(listInsteads.size())) {
        ResetInstead(runReset++);
      } else {
        runReset = 0;
        typeReset = 1;
      }
    } else {
      if (runReset < static_cast<int>(listDisplays.size())) ResetDisplay(runReset++);
      // Tested in the same step as the reset, so an empty content list also ends the work and
      // Update goes idle.
      if (runReset >= static_cast<int>(listDisplays.size())) {
        startReset = false;
        runReset = 0;
        typeReset = 0;
        return;
      }
    }
  }
}

}  // namespace tz
