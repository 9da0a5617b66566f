/*
 * Decides whether each obstacle and pickup of a laid segment appears, then moves, spins, reveals
 * and hides them, and also runs the airborne coin trail and the collapsing tile. CallStart is the
 * entry for obstacles and pickups: it checks the game state, rolls percentShow, and either sets
 * startNow, which lets FixedUpdate work, or hands over to objectOther. HighItemsController
 * recycles a fixed set of coins and pickups while the hero is airborne and starts them through the
 * same CallStart. The game state they react to is shared through Modules.
 */
#include "game/track/TrackContents.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Modules.h"
#include "game/track/MagnetPull.h"
#include "game/track/TerrainController.h"

namespace tz {

TZ_REFLECT(BarrierController) {
  t.Field("lengthBarrier", &BarrierController::lengthBarrier)
      .Field("percentShow", &BarrierController::percentShow)
      .Field("speedMove", &BarrierController::speedMove)
      .Field("objectOther", &BarrierController::objectOther)
      .Field("farMoreHide", &BarrierController::farMoreHide)
      .Field("listLights", &BarrierController::listLights)
      .Field("audioHorn", &BarrierController::audioHorn)
      .Field("percentPlay", &BarrierController::percentPlay)
      .Field("distancePlay", &BarrierController::distancePlay)
      .Field("statusPlay", &BarrierController::statusPlay)
      .Field("startNow", &BarrierController::startNow)
      .Method("CallStart", &BarrierController::CallStart)
      .Method("ResetBarrier", &BarrierController::ResetBarrier);
}

TZ_REFLECT(BarrierInformation) {
  t.Field("supportSkis", &BarrierInformation::supportSkis)
      .Field("typeBarrier", &BarrierInformation::typeBarrier)
      .Field("typeFalling", &BarrierInformation::typeFalling)
      .Field("isWallLeft", &BarrierInformation::isWallLeft)
      .Field("isWallRight", &BarrierInformation::isWallRight)
      .Field("neverDestroy", &BarrierInformation::neverDestroy)
      .Field("parentBarrier", &BarrierInformation::parentBarrier);
}

TZ_REFLECT(ItemInformation) {
  t.ListInstances();  // dumps and script calls find it without a tree walk
  t.Field("typeItem", &ItemInformation::typeItem)
      .Field("percentShow", &ItemInformation::percentShow)
      .Field("objectOther", &ItemInformation::objectOther)
      .Field("pointFllow", &ItemInformation::pointFllow)
      .Field("meshShow", &ItemInformation::meshShow)
      .Field("speedRotate", &ItemInformation::speedRotate)
      .Field("heightItem", &ItemInformation::heightItem)
      .Field("valueText", &ItemInformation::valueText)
      .Field("indexText", &ItemInformation::indexText)
      .Field("checkShowItems", &ItemInformation::checkShowItems)
      .Field("startNow", &ItemInformation::startNow)
      .Method("CallStart", &ItemInformation::CallStart)
      .Method("ResetItem", &ItemInformation::ResetItem);
}

TZ_REFLECT(ItemBonusInformation) {
  t.Field("codeItem", &ItemBonusInformation::codeItem)
      .Field("indexInfo", &ItemBonusInformation::indexInfo)
      .Field("valueItem", &ItemBonusInformation::valueItem);
}

TZ_REFLECT(PlayParticle) {
  t.Field("audioPlay", &PlayParticle::audioPlay).Method("Play", &PlayParticle::Play);
}

TZ_REFLECT(HighItemsController) {
  t.Field("heighItems", &HighItemsController::heighItems)
      .Field("farMaxItems", &HighItemsController::farMaxItems)
      .Field("rangeChange", &HighItemsController::rangeChange)
      .Field("percentItems", &HighItemsController::percentItems)
      .Field("listCoins", &HighItemsController::listCoins)
      .Field("listItems", &HighItemsController::listItems)
      .Field("listParCoins", &HighItemsController::listParCoins)
      .Field("listParEatCoins", &HighItemsController::listParEatCoins)
      .Field("listParEatItems", &HighItemsController::listParEatItems)
      .Field("lockAllItem", &HighItemsController::lockAllItem)
      .Field("oldIndexCoins", &HighItemsController::oldIndexCoins)
      .Field("runCoinLane", &HighItemsController::runCoinLane)
      .Field("totalCoinLane", &HighItemsController::totalCoinLane)
      .Field("indexLane", &HighItemsController::indexLane)
      .Field("oldLane", &HighItemsController::oldLane)
      .Field("distance", &HighItemsController::distance)
      .Method("ResetAllItems", &HighItemsController::ResetAllItems)
      .Method("PlayEffectEatCoins", &HighItemsController::PlayEffectEatCoins)
      .Method("PlayEffectEatItems", &HighItemsController::PlayEffectEatItems);
}

TZ_REFLECT(BonusRoadDown) {
  t.Field("parentTran", &BonusRoadDown::parentTran)
      .Field("timeFall", &BonusRoadDown::timeFall)
      .Field("timeDownStart", &BonusRoadDown::timeDownStart)
      .Field("speedDownStart", &BonusRoadDown::speedDownStart)
      .Field("timeDownEnd", &BonusRoadDown::timeDownEnd)
      .Field("speedDownEnd", &BonusRoadDown::speedDownEnd)
      .Field("timeDownTrap", &BonusRoadDown::timeDownTrap)
      .Field("speedDownTrap", &BonusRoadDown::speedDownTrap)
      .Field("percentPlay", &BonusRoadDown::percentPlay)
      .Field("statusRun", &BonusRoadDown::statusRun)
      .Field("runStart", &BonusRoadDown::runStart)
      .Field("runEnd", &BonusRoadDown::runEnd)
      .Field("runTrap", &BonusRoadDown::runTrap)
      .Field("startRunStart", &BonusRoadDown::startRunStart)
      .Field("startRunEnd", &BonusRoadDown::startRunEnd)
      .Field("startRunTrap", &BonusRoadDown::startRunTrap)
      .Method("StartTrap", &BonusRoadDown::StartTrap);
}

namespace {

bool InFlight() { return Modules::useRocket || Modules::useCable; }

// The game states decide whether a content laid now is decided at all: during play always;
// in the menu, the walk-in and a scene flight only when it lies beyond rangeTakeOff (so
// nothing pops up right in front of the hero); on the bonus road while it runs.
bool MayDecide(float near) {
  auto far = [&] { return near > Modules::rangeTakeOff; };
  switch (Modules::statusGame) {
    case StatusGame::play:
      return true;
    case StatusGame::menu:
    case StatusGame::start:
    case StatusGame::flyScene:
      return far();
    case StatusGame::bonusEffect:
      return Modules::useBonus || far();
    default:
      return false;
  }
}

// A replacement that takes a content's place: switched on and armed.
void ArmOther(GameObject* other) {
  // The object is switched on first because its own CallStart may switch it off again. That
  // CallStart can also end up here with a further objectOther, so replacements form a chain in
  // which each obstacle or pickup rolls its own percentShow; the chain has to end somewhere. An
  // object with neither component is treated as a group of direct children.
  if (!other) return;
  other->SetActive(true);
  if (auto* b = other->GetComponent<BarrierController>()) {
    b->CallStart();
  } else if (auto* i = other->GetComponent<ItemInformation>()) {
    i->CallStart();
  } else {
    for (GameObject* ch : other->children()) {
      ch->SetActive(true);
      if (auto* ci = ch->GetComponent<ItemInformation>()) ci->CallStart();
    }
  }
}

void SetChildrenActive(GameObject* g, bool on) {
  for (GameObject* ch : g->children()) ch->SetActive(on);
}

}  // namespace

// ---- obstacles ------------------------------------------------------------------------

void BarrierInformation::Start() {
  if (!parentBarrier) parentBarrier = gameObject();
}

// The position is the obstacle's centre, so half the length is taken off to get the end with the
// smaller z: a length of 6 at z 40 gives 37.
float BarrierController::NearEnd() const { return transform().position().z - 0.5f * lengthBarrier; }

void BarrierController::CallStart() {
  GameObject* self = gameObject();
  // A refusal here or in the flight check below hides the obstacle without trying objectOther;
  // only a failed percentage roll brings the replacement in.
  if (Modules::gameGuide == "YES" || !MayDecide(NearEnd())) {
    self->SetActive(false);
    return;
  }
  // During a rocket or cable flight, obstacles up to and including 3 long are dropped, while
  // longer ones still get their roll.
  if (InFlight() && lengthBarrier <= 3.0f) {
    self->SetActive(false);
    return;
  }
  int r = world().random().Range(0, 100);
  if (r < percentShow) {
    if (listLights) listLights->SetActive(false);
    // Allows one new horn attempt for this lay.
    statusPlay = false;
    startNow = true;
    return;
  }
  ArmOther(objectOther);
  self->SetActive(false);
}

void BarrierController::FixedUpdate() {
  if (!startNow || Modules::statusGame != StatusGame::play) return;
  float near = NearEnd();
  // The step has no time factor, so the distance covered depends on how often FixedUpdate runs.
  // The end position was measured before this move, and the hide test below still uses that value.
  if (near <= Modules::rangeRunObj && speedMove != 0.0f) {
    Vec3 p = transform().localPosition();
    p.z += speedMove * Modules::speedGame;
    transform().setLocalPosition(p);
  }
  // The length cancels out, so this tests the far end: with length 4, rangeHireBack 10 and
  // farMoreHide 0, the near end must reach -14, which puts the centre at -12 and the far end at
  // -10.
  if (near <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
    gameObject()->SetActive(false);
    return;
  }
  if (statusPlay || transform().position().z > distancePlay) return;
  // Set before the hero, lane and percentage checks, so a failed check uses up the attempt too and
  // the horn is not tried again until the next CallStart.
  statusPlay = true;
  GameObject* hero = Modules::mainCharacter;
  if (!hero) return;
  Vec3 h = hero->transform().position();
  Vec3 p = transform().position();
  // Within 7 in height and in the same lane (lanes are 5 apart).
  if (std::fabs(h.y - p.y) > 7.0f || std::fabs(h.x - p.x) >= 5.0f) return;
  // A single roll covers both horn and lights, so they come together or not at all; either may be
  // absent.
  if (world().random().Range(0, 100) < percentPlay) {
    if (audioHorn) Modules::PlayAudioClipFree(audioHorn, false);
    if (listLights) listLights->SetActive(true);
  }
}

// ---- pickups --------------------------------------------------------------------------

bool ItemInformation::Visible() const {
  // The first child stands for all of them, since SetChildrenActive switches them together. An
  // object without children counts as visible, and activeSelf leaves the state of its parents out
  // of it.
  const auto& ch = gameObject()->children();
  return ch.empty() || ch.front()->activeSelf();
}

void ItemInformation::CallStart() {
  GameObject* self = gameObject();
  if (Modules::gameGuide == "YES" || !MayDecide(transform().position().z)) {
    self->SetActive(false);
    return;
  }
  // In flight only pickups marked heightItem go on. Mission and challenge tokens also need their
  // data to be loaded, whatever the flight state.
  if ((InFlight() && !heightItem) ||
      (typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) ||
      (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty())) {
    self->SetActive(false);
    return;
  }
  int r = world().random().Range(0, 100);
  if (r >= percentShow) {
    ArmOther(objectOther);
    self->SetActive(false);
    return;
  }
  // Only the children are hidden; the object itself stays active so that its FixedUpdate can
  // reveal them once they come within rangeShowCoin.
  if (typeItem == TypeItems::coin || heightItem) {
    SetChildrenActive(self, false);
    checkShowItems = true;
  }
  // The previous model is destroyed before the new one is cloned, otherwise a token laid
  // repeatedly would pile up models. With no model, meshShow ends up null, which the users of
  // meshShow check for.
  auto replaceModel = [&](GameObject* model) {
    if (meshShow) world().Destroy(meshShow);
    meshShow = nullptr;
    if (!model) return;
    meshShow = world().Clone(model, self);
    meshShow->transform().setLocalPosition(Vec3(0.0f));
    meshShow->SetActive(true);
  };
  if (typeItem == TypeItems::missions) {
    int i = Modules::indexItemMissions;
    // A mission kind the resource list does not know has no model to show: no token.
    if (i < 0 || i >= static_cast<int>(Modules::listMissions.size()) ||
        !Modules::listMissions[i].model) {
      self->SetActive(false);
      return;
    }
    replaceModel(Modules::listMissions[i].model);
  } else if (typeItem == TypeItems::challenge) {
    // The number of letters collected so far is also the index of the next one needed: with 2
    // collected, the token stands for entry 2, the third letter.
    indexText = static_cast<int>(Modules::listTextColect.size());
    // With every letter already collected there is nothing left for this token to stand for.
    if (indexText >= static_cast<int>(Modules::listTextRequire.size())) {
      self->SetActive(false);
      return;
    }
    valueText = Modules::listTextRequire[indexText];
    GameObject* model = nullptr;
    bool found = false;
    for (const ListChallengeClass& c : Modules::listChallenge)
      if (c.value == valueText) {
        model = c.model;
        found = true;
        break;
      }
    // A letter missing from listChallenge hides the token, whereas a listed letter without a model
    // still starts, just with no mesh to spin.
    if (!found) {
      self->SetActive(false);
      return;
    }
    replaceModel(model);
  }
  // Reached only when no check has turned the pickup away; until then FixedUpdate returns at once.
  startNow = true;
}

void ItemInformation::ResetItem() {
  // Stops FixedUpdate from acting on the pickup. Its children and checkShowItems are left as they
  // are, because the next successful CallStart prepares them again for coins and height items.
  startNow = false;
  if (meshShow) meshShow->transform().setLocalEulerAngles(Vec3{0.0f});
}

void ItemInformation::FixedUpdate() {
  if (!startNow) return;
  if (meshShow && meshShow->activeInHierarchy()) {
    // Degrees for this fixed step: at 50 degrees a second and a step of 0.02 s that is 1 degree.
    // Multiplying on the right turns the mesh about its own y axis.
    float deg = speedRotate * world().clock().fixedDeltaTime;
    Transform& t = meshShow->transform();
    t.setLocalRotation(t.localRotation() * QuatFromEuler({0.0f, deg, 0.0f}));
  }
  float z = transform().position().z;
  if (Modules::statusGame == StatusGame::play && z <= -Modules::rangeHireBack) {
    gameObject()->SetActive(false);
    return;
  }
  if (!checkShowItems || (typeItem != TypeItems::coin && !heightItem)) return;
  // A coin the magnet is pulling flies on its own.
  if (gameObject()->GetComponent<MagnetPull>()) return;
  // Height items need the jumper or a flight, and ordinary coins need no flight. When the test
  // fails checkShowItems stays set, so the reveal is tried again on the next step.
  bool flightOk = heightItem ? (Modules::useJumper || InFlight()) : !InFlight();
  if (!flightOk || z > Modules::rangeShowCoin) return;
  float heroZ = Modules::mainCharacter ? Modules::mainCharacter->transform().position().z : 0.0f;
  // A pickup already level with the hero or behind stays hidden instead of popping up beside or
  // after him; without a hero, z 0 is the limit.
  if (z <= heroZ) return;
  if (Modules::reducedEffect < 2 && Modules::statusGame == StatusGame::play)
    if (HighItemsController* h = HighItemsController::Find()) h->PlayEffectCoin(gameObject());
  SetChildrenActive(gameObject(), true);
  // Limits the reveal and its effect to once per CallStart.
  checkShowItems = false;
}

// ---- effects --------------------------------------------------------------------------

void PlayParticle::Play(bool isCoins) {
  Modules::PlayAudioClipFree(audioPlay, isCoins);
  // One call starts all the particle systems found, so a compound effect plays as a unit; isCoins
  // only concerns the sound.
  std::vector<ParticleSystem*> systems;
  gameObject()->GetComponentsInChildren(systems, true);
  for (ParticleSystem* p : systems) p->Play();
}

bool PlayParticle::IsPlay() const {
  // Samples a single system, on the first child if there is one and otherwise on the object
  // itself. Pool reuse relies on this answer, so the first child should carry a system that lasts
  // as long as the whole effect.
  const auto& ch = gameObject()->children();
  const GameObject* first = ch.empty() ? gameObject() : ch.front();
  auto* p = first->GetComponent<ParticleSystem>();
  return p && p->IsPlaying();
}

HighItemsController* HighItemsController::Find() {
  // Returns null when there is no pool object, so callers have to check the result.
  return Modules::poolOthers ? Modules::poolOthers->GetComponent<HighItemsController>() : nullptr;
}

void HighItemsController::PlayEffectCoin(GameObject* parent) {
  if (!parent) return;
  // Takes the first effect that is free. When all of them are busy the coin simply appears without
  // one.
  for (GameObject* g : listParCoins) {
    if (!g) continue;
    auto* p = g->GetComponentInChildren<ParticleSystem>(true);
    if (!p) continue;
    // An effect left under a coin that was switched off mid-play never finishes; it is free.
    if (p->IsPlaying() && g->activeInHierarchy()) continue;
    // The effect becomes a child of the coin and moves along with it, until a later coin claims it
    // and it is moved there.
    g->SetParent(parent, false);
    g->transform().setLocalPosition(Vec3(0.0f));
    g->SetActive(true);
    p->Play();
    return;
  }
}

namespace {
// Plays the first idle entry at a world position. An entry counts as busy only while it is both
// playing and active in the hierarchy; if none is idle, the request is dropped without a sound or
// effect.
void PlayPooled(const std::vector<GameObject*>& list, Vec3 position, bool coins) {
  for (GameObject* g : list) {
    if (!g) continue;
    auto* p = g->GetComponent<PlayParticle>();
    if (!p || (p->IsPlay() && g->activeInHierarchy())) continue;
    g->SetActive(true);
    g->transform().setPosition(position);
    p->Play(coins);
    return;
  }
}
}  // namespace

void HighItemsController::PlayEffectEatCoins(Vec3 position) {
  PlayPooled(listParEatCoins, position, true);
}

void HighItemsController::PlayEffectEatItems(Vec3 position) {
  PlayPooled(listParEatItems, position, false);
}

// ---- the airborne trail ---------------------------------------------------------------

TerrainController* HighItemsController::Terrain() {
  // The cached pointer is handed out only while its life token is valid, so a destroyed controller
  // is never returned. A failed lookup leaves null and is tried again on the next call.
  if (terrain_ && !terrainLife_.expired()) return terrain_;
  terrain_ = nullptr;
  if (GameObject* cam = world().Find("MainCamera"))
    if ((terrain_ = cam->GetComponent<TerrainController>())) terrainLife_ = terrain_->lifeToken();
  return terrain_;
}

void HighItemsController::ResetAllItems() {
  // Place hangs trail objects on a segment, so besides being stopped and hidden they have to come
  // back under this controller.
  auto takeBack = [&](GameObject* g) {
    if (!g) return;
    if (auto* i = g->GetComponent<ItemInformation>()) i->ResetItem();
    g->SetActive(false);
    if (g->parent() != gameObject()) g->SetParent(gameObject(), true);
  };
  for (GameObject* g : listCoins) takeBack(g);
  for (GameObject* g : listItems) takeBack(g);
}

void HighItemsController::Place(GameObject* g, float x) {
  // Back from wherever it was (a segment laid earlier) before it shows again.
  if (g->parent() != gameObject()) g->SetParent(gameObject(), true);
  // Activation comes before CallStart, which may still reject the object and switch it off.
  g->SetActive(true);
  g->transform().setPosition({x, heighItems, farMaxItems});
  if (auto* i = g->GetComponent<ItemInformation>()) i->CallStart();
  // Hung on the last segment in listShowTerrain after its position is set, so the object travels
  // with that segment. With no segment available it stays under this controller.
  TerrainController* t = Terrain();
  if (t && !t->listShowTerrain.empty() && t->listShowTerrain.back())
    g->SetParent(t->listShowTerrain.back(), true);
}

void HighItemsController::NewLaneStretch(bool changeLane) {
  // A side lane leads back to the middle, and from the middle a coin toss picks a side, so the
  // trail never crosses two lanes at once. oldLane keeps the lane being left, which tells
  // FixedUpdate to place the coin in between.
  if (changeLane) {
    oldLane = indexLane;
    indexLane = indexLane == 0 ? (world().random().Range(0, 2) == 0 ? -1 : 1) : 0;
  }
  totalCoinLane = world().random().Range(static_cast<int>(std::lround(rangeChange.x)),
                                         static_cast<int>(std::lround(rangeChange.y)));
  // Counting starts at 1, so a total of 8 is reached after seven more coins.
  runCoinLane = 1;
}

void HighItemsController::FixedUpdate() {
  if (Modules::statusGame != StatusGame::play) return;
  if (!Modules::useJumper && !Modules::useRocket && !Modules::useCable) {
    // The flag makes the clean-up run once after the airborne time ends, not on each step; it is
    // cleared again as soon as the jumper, rocket or cable is in use.
    if (!lockAllItem) {
      ResetAllItems();
      lockAllItem = true;
    }
    return;
  }
  lockAllItem = false;
  if (listCoins.empty()) return;
  // Guards against an index that no longer fits the list.
  if (oldIndexCoins < 0 || oldIndexCoins >= static_cast<int>(listCoins.size())) oldIndexCoins = 0;
  GameObject* last = listCoins[oldIndexCoins];
  if (!last) return;
  // With the newest coin switched off there is nothing to measure spacing from, so the trail
  // begins again with that same coin in the current lane and draws a new stretch length.
  if (!last->activeInHierarchy()) {
    Place(last, 5.0f * indexLane);
    NewLaneStretch(false);
    return;
  }
  // Keeps coins at least distance apart: with farMaxItems 100 and distance 5, the next one waits
  // until the last has come down to z 95.
  if (last->transform().position().z > farMaxItems - distance) return;

  int free = -1;
  for (size_t i = 0; i < listCoins.size(); ++i)
    if (listCoins[i] && !listCoins[i]->activeInHierarchy()) {
      free = static_cast<int>(i);
      break;
    }
  // While all coins are in use nothing is placed; the next step tries again.
  if (free < 0) return;
  float x = 5.0f * indexLane;
  if (oldLane != indexLane) {
    // One coin halfway between the lanes marks the change.
    x = 2.5f * static_cast<float>(indexLane != 0 ? indexLane : oldLane);
    // Bringing the lanes level makes the halfway coin a single one. Going from lane 0 to 1 it sits
    // at x 2.5, from -1 to 0 at -2.5, and the coin after it is back on a full lane.
    oldLane = indexLane;
  }
  Place(listCoins[free], x);
  oldIndexCoins = free;
  ++runCoinLane;

  // Halfway through a stretch (a half goes to the even neighbour), pickups may come beside.
  if (runCoinLane == static_cast<int>(std::nearbyint(rangeChange.x * 0.5f))) {
    // The mark comes from rangeChange.x, not from the drawn total: 5 halves to 2.5 and gives 2,
    // while 7 halves to 3.5 and gives 4. The count rises by one per coin, so a stretch passes the
    // mark at most once.
    int r = world().random().Range(0, 100);
    // With the jumper the roll is drawn but does not matter.
    if (r < percentItems || Modules::useJumper) {
      std::vector<GameObject*> candidates;
      for (GameObject* g : listItems) {
        // Pickups still in use are skipped, so none is pulled away from where it stands.
        if (!g || g->activeInHierarchy()) continue;
        auto* info = g->GetComponent<ItemInformation>();
        bool flightKind = info && (info->typeItem == TypeItems::jetpack ||
                                   info->typeItem == TypeItems::hoverbike);
        // Jetpack and hoverbike are on offer only while the jumper is in use.
        if (flightKind && !Modules::useJumper) continue;
        candidates.push_back(g);
      }
      // A value of 1 fills both lanes beside the coins and needs two candidates; 0 fills one
      // neighbouring lane and needs one. With too few candidates no lane is chosen.
      int c = Modules::useJumper ? 1 : world().random().Range(0, 2);
      std::vector<int> lanes;
      if (c == 1 && candidates.size() >= 2) {
        for (int lane = -1; lane <= 1; ++lane)
          if (lane != indexLane) lanes.push_back(lane);
      } else if (c == 0 && !candidates.empty()) {
        // From a side lane the neighbour is the middle; from the middle either side may be drawn.
        lanes.push_back(indexLane != 0 ? 0 : (world().random().Range(0, 2) == 0 ? -1 : 1));
      }
      for (int lane : lanes) {
        int k = world().random().Range(0, static_cast<int>(candidates.size()));
        Place(candidates[k], 5.0f * lane);
        // Removing the chosen pickup keeps it from being placed in two lanes. There are at least
        // as many candidates as lanes, so the draw above never meets an empty list.
        candidates.erase(candidates.begin() + k);
      }
    }
  }
  // Comes after the pickups, because they are placed around the lane the coins have just used.
  if (runCoinLane >= totalCoinLane) NewLaneStretch(true);
}

// ---- the collapsing tile --------------------------------------------------------------

void BonusRoadDown::OnEnable() {
  // Enabling the tile returns it to its waiting state. The pending StartTrap has to be cancelled
  // as well, or a call left from the previous run would start the final fall on its own.
  statusRun = false;
  CancelInvoke("StartTrap");
  runStart = runEnd = runTrap = 0.0f;
  startRunStart = startRunEnd = startRunTrap = false;
}

void BonusRoadDown::OnCollisionEnter(const Collision& c) {
  if (statusRun || !c.gameObject) return;
  // The roll comes before the layer test, so contacts by other objects also draw a number. A
  // failed roll leaves statusRun false, and the next contact gets a new chance.
  int r = world().random().Range(0, 100);
  if (r >= percentPlay) return;
  std::string layer = world().LayerName(c.gameObject->layer());
  if (layer != "QLV-Hero" && layer != "Hero") return;
  // Stays set until the next OnEnable, so further contacts cannot restart the sequence.
  statusRun = true;
  runStart = 0.0f;
  startRunStart = true;
}

// Invoke and CancelInvoke refer to this method by its name as a string, so renaming it means
// changing those strings and the reflected name too.
void BonusRoadDown::StartTrap() {
  runTrap = 0.0f;
  startRunTrap = true;
}

void BonusRoadDown::Update() {
  float dt = world().clock().deltaTime();
  // Each phase moves for exactly its duration: the last frame's share is cut to what is left.
  auto step = [&](float& run, float duration, float speed) {
    // With a duration of 0.25 and frames of 0.1, the shares are 0.1, 0.1 and 0.05, so the distance
    // is speed times duration whatever the frame rate. The max keeps a share from turning
    // negative.
    float share = std::min(dt, std::max(0.0f, duration - run));
    run += dt;
    if (parentTran) parentTran->transform().Translate({0.0f, speed * share, 0.0f});
    return run >= duration;
  };
  // The phases run one at a time: down on contact, back up, a random wait, then the final fall.
  // Each one sets the flag or timer for its successor.
  if (startRunStart) {
    if (step(runStart, timeDownStart, -speedDownStart)) {
      startRunStart = false;
      runEnd = 0.0f;
      startRunEnd = true;
    }
  } else if (startRunEnd) {
    if (step(runEnd, timeDownEnd, speedDownEnd)) {
      startRunEnd = false;
      // During this wait no phase flag is set, so Update moves nothing until StartTrap runs.
      Invoke("StartTrap", world().random().Range(timeFall.x, timeFall.y));
    }
  } else if (startRunTrap) {
    if (step(runTrap, timeDownTrap, -speedDownTrap)) startRunTrap = false;
  }
}

void RegisterTrackContentTypes() {
  BarrierController::StaticType();
  BarrierInformation::StaticType();
  ItemInformation::StaticType();
  ItemBonusInformation::StaticType();
  PlayParticle::StaticType();
  HighItemsController::StaticType();
  BonusRoadDown::StaticType();
}

}  // namespace tz
