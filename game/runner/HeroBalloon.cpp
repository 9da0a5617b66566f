// The two pickups that take the hero out of the normal run and back: the balloon (climb
// start, climb, the scene switch and the drop at the top; the landing itself is a contact)
// and the bonus road (entry, the covered transition at the apex while the track lays the
// bonus scene, the reward boxes, the drop by a fall, a crash or a box, and the return onto a
// new normal scene once the backdrop covers the screen).
#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/core/Counts.h"
#include "game/core/Modules.h"
#include "game/core/RunEndScreens.h"
#include "game/runner/CameraController.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/track/ChangeHeightFog.h"
#include "game/track/HighItemsController.h"
#include "game/track/ShadowFixed.h"
#include "game/track/TerrainController.h"

namespace tz {

namespace {

// The backdrop's state while it covers the whole screen.
constexpr const char* kBackdropShown = "BGEffectBonusRoadShow";
// The longest the hero waits for the backdrop to cover the screen; its opening takes a few
// tenths of a second.
constexpr float kBackdropWaitLimit = 3.0f;
// The camera looks down on the bonus scene while its rewind starts.
const Vec3 kBonusCameraPoint{0.0f, 19.5f, -5.5f};
const Vec3 kBonusCameraAngle{25.0f, 0.0f, 0.0f};

TerrainController* Terrain(World& world) {
  GameObject* cam = world.Find("MainCamera");
  return cam ? cam->GetComponent<TerrainController>() : nullptr;
}

// The camera's height fog (Part of the world look): on for the balloon climb, reset and off
// when the balloon lands.
void SetHeightFog(World& world, bool on) {
  GameObject* cam = world.Find("MainCamera");
  auto* fog = cam ? cam->GetComponent<ChangeHeightFog>() : nullptr;
  if (!fog) return;
  if (!on) fog->ResetValue();
  fog->setEnabled(on);
}

Transform* MusicHolder(World& world) {
  GameObject* cam = world.Find("MainCamera");
  return cam ? &cam->transform() : nullptr;
}

// True when the backdrop covers the screen. A scene without a backdrop has nothing to wait
// for.
bool BackdropCovers() {
  GameObject* panel = Modules::panelBGEffectBonus;
  if (!panel) return true;
  auto* animator = panel->GetComponent<Animator>();
  if (!animator) return true;
  return panel->activeInHierarchy() && animator->IsInState(kBackdropShown);
}

}  // namespace

bool HeroController::BackdropCoversOrLate(float waitedMore) {
  if (BackdropCovers()) {
    backdropWaited_ = 0.0f;
    return true;
  }
  backdropWaited_ += waitedMore;
  if (backdropWaited_ < kBackdropWaitLimit) return false;
  GameObject* panel = Modules::panelBGEffectBonus;
  auto* animator = panel ? panel->GetComponent<Animator>() : nullptr;
  Log().warn(
      "bonus road: the backdrop '{}' did not reach \"{}\" within {} s (it is {} in state "
      "'{}'); going on as if it had",
      panel ? panel->name() : std::string(), kBackdropShown, kBackdropWaitLimit,
      panel && panel->activeInHierarchy() ? "showing" : "hidden",
      animator ? animator->currentState() : std::string());
  backdropWaited_ = 0.0f;
  return true;
}

void HeroController::TriggerBonusBackdrop(const char* trigger) {
  GameObject* panel = Modules::panelBGEffectBonus;
  if (!panel) return;
  if (std::string(trigger) == "TriOpen") panel->SetActive(true);
  if (auto* animator = panel->GetComponent<Animator>()) animator->SetTrigger(trigger);
}

// ---- balloon ---------------------------------------------------------------------------

void HeroController::StartBalloon(float pointXItems) {
  SetLaneFollowItem(pointXItems);
  RemoveEffectItemFly();
  mesStartMove = mesStartJump = mesStartBack = false;
  doneMoveLeftRight = doneJumpHero = doneBackHero = true;
  Modules::distanceEnemy = 2;
  Modules::statusGame = StatusGame::flyScene;
  SetAniAddBalloon();
  if (auto* cam = Camera()) cam->UpdateDeltaPoint({0, 3, 0});
  if (Modules::poolOthers)
    if (auto* items = Modules::poolOthers->GetComponent<HighItemsController>())
      items->ResetAllItems();
}

void HeroController::SetAniAddBalloon() {
  // The flights end without their fall clip: the balloon carries the hero from here.
  RemoveProgress(TypeItems::jetpack);
  RemoveProgress(TypeItems::hoverbike);
  if (GameObject* s = Modules::HideModelUseItem(&transform(), "Skis")) skisHide = s;
  if (Modules::useCable) {
    Modules::useCable = false;
    RemoveItemModel("Cable");
  }
  if (Modules::useRocket) {
    Modules::useRocket = false;
    RemoveItemModel("Rocket");
  }
  Modules::useJumper = false;
  SetAniAfterFall();
  CallAniNew(aniMoveUp, TypeAniRun::balloonUp, false, 1, 0, -1);
}

void HeroController::FlyBalloon() {
  checkFalling = false;
  ResetTimeFollow();
  speedFlying = numSpeedAct * speedBalloonFly;
  if (body_) {
    RemoveForceHero(false);
    body_->setKinematic(true);
    body_->setUseGravity(false);
  }
  mesFlyBalloon = true;
  SetHeightFog(world(), true);
  runTimeFlying = 0.0f;
}

void HeroController::LandBalloonFog() { SetHeightFog(world(), false); }

void HeroController::SetShadow(bool on) {
  if (auto* shadow = gameObject()->GetComponent<ShadowFixed>()) shadow->SetActiveShadow(on);
}

void HeroController::RunFlyBalloon() {
  if (Modules::statusGame == StatusGame::flyScene && !doneBackHero) {
    // A side touch during the balloon flight starts a push-back, which the flight cancels at
    // once: it must not stay pending (every later command would wait for it) nor keep the
    // body without gravity (the drop would never land).
    doneBackHero = true;
    mesStartBack = false;
    stopMoveLeftRight = false;
    if (body_ && mesFlyBalloon) {
      body_->setKinematic(true);
      body_->setUseGravity(false);
    } else if (checkFalling) {
      SetRigibodyNormal();
    }
  }
  if (!mesFlyBalloon) {
    SlowDropNearGround();
    return;
  }
  float dt = world().clock().deltaTime();
  Vec3 p = transform().position();
  Vec3 target{p.x, balloonHeight, 0.0f};
  transform().setPosition(MoveTowards(p, target, speedFlying * dt));
  p = transform().position();
  if (target.y - p.y > 0.0f) {
    TurnCameraPitchDown(dt);
    return;
  }
  if (!isFlying) {
    // At the top the world below becomes another scene.
    if (TerrainController* terrain = Terrain(world())) terrain->SetNewScene(-1);
    isFlying = true;
  }
  runTimeFlying += dt;
  if (runTimeFlying >= timeFlying) SetFallBalloon();
}

// From the balloon's height the hero falls at about 90 units per second, almost two units
// per physics step, and from the bonus road's return (20 units, with the push down) at about
// 40: it would sink into the ground before its first contact, deep enough to read as a touch
// on the side (the landing never comes) or to be pushed out through the ground's underside.
// Just above the ground these two drops are slowed to arrive within one step, so the first
// touch is on the box's underside.
void HeroController::SlowDropNearGround() {
  if (dropFromBonus_ && (!checkFalling || Modules::statusGame != StatusGame::play))
    dropFromBonus_ = false;
  bool balloonDrop = Modules::statusGame == StatusGame::flyScene && checkFalling &&
                     mesAniRunNow == TypeAniRun::balloonDriver;
  if ((!balloonDrop && !dropFromBonus_) || !body_ || body_->isKinematic) return;
  Vec3 v = body_->velocity();
  float step = world().clock().fixedDeltaTime;
  if (v.y >= 0.0f || step <= 0.0f) return;
  Vec3 p = transform().position();
  RaycastHit hit;
  if (!PhysicsWorld::Of(world()).Raycast(p + Vec3(0.0f, 0.5f, 0.0f), {0, -1, 0}, hit, kInfinity,
                                         probeMask()))
    return;
  float gap = p.y - hit.point.y;
  // Look two steps ahead: a frame may run two physics steps.
  if (gap > -v.y * 2.0f * step) return;
  float slowed = std::max(gap, 0.02f) / step;
  if (slowed < -v.y) body_->setVelocity({v.x, -slowed, v.z});
}

void HeroController::SetFallBalloon() {
  RemoveSpeedSlow();
  checkFalling = true;
  isFlying = false;
  mesFlyBalloon = false;
  // The climb's own motion is not carried into the drop.
  RemoveForceHero(false);
  SetRigibodyNormal();
  if (auto* cam = Camera()) cam->ResetDeltaPoint();
}

void HeroController::ResetBalloonAndBonus() {
  backdropWaited_ = 0.0f;
  mesFlyBalloon = false;
  isFlying = false;
  runTimeFlying = 0.0f;
  if (myHotAirBalloon && myHotAirBalloon->parent() == gameObject()) DestroyBalloon();
  SetHeightFog(world(), false);
  if (hideMeshBonus) ShowBonusHidden();
  hiddenForBonusObjects_.clear();
}

void HeroController::ShowBonusHidden() {
  hideMeshBonus = false;
  for (GameObject* child : gameObject()->children())
    if (std::find(hiddenForBonusObjects_.begin(), hiddenForBonusObjects_.end(), child) !=
        hiddenForBonusObjects_.end())
      child->SetActive(true);
  hiddenForBonusObjects_.clear();
}

// ---- bonus road ------------------------------------------------------------------------

void HeroController::StartBonusRoad(float pointXItems) {
  SetLaneFollowItem(pointXItems);
  Modules::distanceEnemy = 2;
  Modules::useBonus = true;
  Modules::SetAllowHoverbike(false);
  Modules::statusGame = StatusGame::bonusEffect;
  Modules::runAffterDownBonus = false;
  backdropWaited_ = 0.0f;
  SetAniAddBonus();
  JumpHero();
}

void HeroController::SetAniAddBonus() {
  // The run type goes back to plain first, so the power-ups ending here play no clip of
  // their own, whether their panels end them now or after closing.
  typeAniRun = TypeAniRun::runNormal;
  for (TypeItems kind : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet,
                         TypeItems::xpoint, TypeItems::jetpack, TypeItems::hoverbike})
    RemoveProgress(kind);
  RemoveSkisItem(false);
  RemovePowerItem();
  RemoveMagnetItem(false);
  RemoveXPointItem();
  RemoveCableItem(false);
  RemoveRocketItem(false);
  typeAniRun = TypeAniRun::runNormal;
  CallAniNew(aniRunBonus, TypeAniRun::runBonus, false, 1, 0, -1);
}

bool HeroController::BonusRoadApex() {
  if (Modules::startBonusRoad) {
    // The bonus scene is laid: fall onto it.
    Modules::statusGame = StatusGame::play;
    Modules::startBonusRoad = false;
    mesStartMove = mesStartBack = false;
    doneMoveLeftRight = doneBackHero = true;
    SetShadow(true);
    ShowBonusHidden();
    SetAniFalling();
    ResetTimeFollow();
    return true;
  }
  if (!hideMeshBonus && BackdropCoversOrLate(world().clock().deltaTime())) {
    // Under the cover the hero vanishes, the chaser too, and the track lays the bonus scene.
    hideMeshBonus = true;
    SetShadow(false);
    hiddenForBonusObjects_.clear();
    // Only what shows now is hidden (and shown again later): helpers that are off stay off.
    for (GameObject* child : gameObject()->children())
      if (child->activeSelf()) {
        hiddenForBonusObjects_.push_back(child);
        child->SetActive(false);
      }
    numberLaneOld = numberLaneNew = 0;
    Vec3 p = transform().position();
    transform().setPosition({0.0f, p.y, 0.0f});
    oldPointBefore = transform().position();
    if (EnemyController* enemy = Enemy()) enemy->HideMesh();
    if (TerrainController* terrain = Terrain(world())) terrain->SetBonusScene();
    if (auto* cam = Camera())
      cam->SetPointAngle(kBonusCameraPoint, kBonusCameraAngle, Modules::timeShowChest, 1.0f);
    Modules::PlayAudioClipLoop(Modules::audioRoadBonus, MusicHolder(world()));
    TriggerBonusBackdrop("TriClose");
  }
  Vec3 p = transform().position();
  transform().setPosition({p.x, jumpBonusHeight, 0.0f});
  return false;
}

void HeroController::EatBonusBox() {
  if (!Modules::useBonus) return;
  Modules::PlayAudioClipFree(Modules::audioEatBonusBox, false);
  struct Reward {
    int kind, amount;
  };
  static constexpr Reward kRewards[] = {{1, 15}, {2, 15}, {3, 10}, {4, 7}};
  const Reward& reward = kRewards[world().random().Range(1, 5) - 1];
  if (RunEndScreens* screens = RunEndScreens::Get()) {
    screens->BonusMissionsChallenge(reward.kind, "", reward.amount);
  } else {
    // Without the reward popup the amount goes straight into the inventory, capped and saved
    // like every other change to it.
    switch (reward.kind) {
      case 1:
        Modules::totalKey = AddCount(Modules::totalKey, reward.amount);
        Modules::SaveKey();
        break;
      case 2:
        Modules::totalSkis = AddCount(Modules::totalSkis, reward.amount, Modules::maxHoverboard);
        Modules::SaveSkis();
        break;
      case 3:
        Modules::totalHeadStart =
            AddCount(Modules::totalHeadStart, reward.amount, Modules::maxHeadstart);
        Modules::SaveHeadStart();
        break;
      case 4:
        Modules::totalScoreBooster =
            AddCount(Modules::totalScoreBooster, reward.amount, Modules::maxScorebooster);
        Modules::SaveScoreBooster();
        break;
    }
  }
  SetDownBonusRoad(2);
}

void HeroController::SetDownBonusRoad(int typeAni) {
  // One drop at a time.
  if (Modules::statusGame == StatusGame::bonusEffect) return;
  overBonusRoad = true;
  Modules::statusGame = StatusGame::bonusEffect;
  switch (typeAni) {
    case 0:
      SetAniFalling();
      break;
    case 1:
      CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1, 0, -1);
      break;
    case 2:
      CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, 1);
      break;
    default:
      break;
  }
  TriggerBonusBackdrop("TriOpen");
  backdropWaited_ = 0.0f;
  Invoke("CheckEffectBonusDone", 0.1f);
}

void HeroController::CheckEffectBonusDone() {
  constexpr float kPoll = 0.1f;
  if (!BackdropCoversOrLate(kPoll)) {
    Invoke("CheckEffectBonusDone", kPoll);
    return;
  }
  RemoveSpeedSlow();
  Modules::useBonus = false;
  Modules::SetAllowHoverbike(true);
  numberLaneOld = numberLaneNew = 0;
  transform().setPosition({0.0f, jumpCableHeight, 0.0f});
  mesStartMove = mesStartJump = mesStartBack = false;
  doneMoveLeftRight = doneBackHero = true;
  doneJumpHero = false;
  checkFalling = true;
  SetAniFalling();
  SetRigibodyNormal();
  AddForceHero(7.0f);
  dropFromBonus_ = true;
  if (Modules::distanceEnemy < 2) {
    // A stumble on the bonus road left the chaser near: it shows again and falls back later.
    if (EnemyController* enemy = Enemy()) enemy->ShowMesh();
    Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
  }
  ResetTimeFollow();
  if (TerrainController* terrain = Terrain(world())) terrain->SetNewScene(-1);
  Modules::runAffterDownBonus = true;
  Modules::PlayAudioClipLoop(Modules::audioBackgrond, MusicHolder(world()));
  TriggerBonusBackdrop("TriClose");
  Modules::statusGame = StatusGame::play;
  overBonusRoad = false;
}

}  // namespace tz
