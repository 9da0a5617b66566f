/*
 * CallStart decides whether a pickup shows, checking the game state, flight, mission and challenge
 * data and the percentShow roll in that order, and switches the object off at the first refusal.
 * One that passes gets startNow, which lets FixedUpdate spin it and switch it off behind the hero.
 * Coins and airborne pickups begin with their children hidden and checkShowItems set, and
 * FixedUpdate shows them once they are near enough.
 */
#include "game/track/ItemInformation.h"

#include "engine/core/World.h"
#include "game/core/Modules.h"
#include "game/track/HighItemsController.h"
#include "game/track/LaidContent.h"
#include "game/track/MagnetPull.h"

namespace tz {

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

namespace {

void SetChildrenActive(GameObject* g, bool on) {
  for (GameObject* ch : g->children()) ch->SetActive(on);
}

}  // namespace

// An object without children counts as visible, since it has no model to hide.
bool ItemInformation::Visible() const {
  const auto& ch = gameObject()->children();
  return ch.empty() || ch.front()->activeSelf();
}

void ItemInformation::CallStart() {
  GameObject* self = gameObject();
  if (Modules::gameGuide == "YES" || !ContentMayDecide(transform().position().z)) {
    self->SetActive(false);
    return;
  }
  if ((ContentInFlight() && !heightItem) ||
      (typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) ||
      (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty())) {
    self->SetActive(false);
    return;
  }
  int r = world().random().Range(0, 100);
  // The roll is 0 to 99, so 100 always shows and 0 never does; 30 shows on 0 to 29. Only a lost
  // roll brings in the replacement; the refusals above leave the place empty.
  if (r >= percentShow) {
    ArmReplacement(objectOther);
    self->SetActive(false);
    return;
  }
  if (typeItem == TypeItems::coin || heightItem) {
    SetChildrenActive(self, false);
    checkShowItems = true;
  }
  auto replaceModel = [&](GameObject* model) {
    // CallStart can run again on the same object, so the former model goes first or copies would
    // pile up.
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
    // The count of collected letters is the index of the next one needed: with two collected, the
    // token shows entry 2, the third.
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
    if (!found) {
      self->SetActive(false);
      return;
    }
    replaceModel(model);
  }
  startNow = true;
}

void ItemInformation::ResetItem() {
  startNow = false;
  if (meshShow) meshShow->transform().setLocalEulerAngles(Vec3{0.0f});
}

void ItemInformation::FixedUpdate() {
  if (!startNow) return;
  if (meshShow && meshShow->activeInHierarchy()) {
    float deg = speedRotate * world().clock().fixedDeltaTime;
    // The stored angle starts as NaN, which equals nothing, so the first step always builds the
    // rotation. At speed 50 and a step of 0.02 seconds the angle is 1 degree.
    if (deg != spinDegrees_) {
      spinDegrees_ = deg;
      spinStep_ = QuatFromEuler({0.0f, deg, 0.0f});
    }
    Transform& t = meshShow->transform();
    t.setLocalRotation(t.localRotation() * spinStep_);
  }
  float z = transform().position().z;
  if (Modules::statusGame == StatusGame::play && z <= -Modules::rangeHireBack) {
    gameObject()->SetActive(false);
    return;
  }
  if (!checkShowItems || (typeItem != TypeItems::coin && !heightItem)) return;
  // A coin the magnet is pulling flies on its own.
  if (gameObject()->GetComponent<MagnetPull>()) return;
  // Airborne pickups need some kind of flight, ground coins need no rocket or cable; useJumper
  // alone does not hold ground coins back.
  bool flightOk = heightItem ? (Modules::useJumper || ContentInFlight()) : !ContentInFlight();
  if (!flightOk || z > Modules::rangeShowCoin) return;
  float heroZ = Modules::mainCharacter ? Modules::mainCharacter->transform().position().z : 0.0f;
  // One already level with or behind the hero stays hidden, and Visible then keeps it from being
  // taken.
  if (z <= heroZ) return;
  if (Modules::reducedEffect < 2 && Modules::statusGame == StatusGame::play)
    if (HighItemsController* h = HighItemsController::Find()) h->PlayEffectCoin(gameObject());
  SetChildrenActive(gameObject(), true);
  // Cleared so that the reveal and its effect happen once per CallStart.
  checkShowItems = false;
}

}  // namespace tz
