// The hero's contacts with the track: which side a touch is on and what it leads to (landing,
// a stumble, a side-wall ride on the hoverboard, a crash or a crash the hoverboard absorbs),
// leaving the ground, the push-back's crash check, the crash kinds with their save-me delay,
// the cracked glass, the save-me trigger and the stop at the end of an online race.
#include "engine/physics/Physics.h"
#include "game/core/Modules.h"
#include "game/core/RunEndScreens.h"
#include "game/runner/CameraController.h"
#include "game/runner/ContactSide.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/runner/PlaySparksSkis.h"
#include "game/runner/RaceRoom.h"
#include "game/runner/SkisController.h"
#include "game/track/BarrierInformation.h"
#include "game/track/PlayParticle.h"

namespace tz {

namespace {
// Obstacles around the hero collected when a push-back starts.
constexpr float kCollCheckRadius = 15.0f;
}  // namespace

// ---- contact start ------------------------------------------------------------------

void HeroController::OnCollisionEnter(const Collision& c) {
  if (onlyShowMenu >= 1 || !c.gameObject) return;
  int id = static_cast<int>(c.gameObject->instanceId());
  StatusGame status = Modules::statusGame;
  if (status != StatusGame::play && status != StatusGame::flyScene) {
    checkEnterExitCol = id;
    return;
  }
  doneJumpHero = true;
  if (status != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;

  GameObject* obj = c.gameObject;
  auto* info = obj->GetComponent<BarrierInformation>();
  ContactSide::Input in;
  in.hasPoint = !c.contacts.empty();
  if (in.hasPoint) {
    Vec3 p = c.contacts.back().point;
    in.pointY = p.y;
    in.local = myCollider ? myCollider->transform().InverseTransformPoint(p)
                          : transform().InverseTransformPoint(p);
  }
  in.rolling = isDown;
  in.objectPos = obj->transform().position();
  // The object's top: the touched collider's upper face. For a unit box sized by its
  // object's scale that is the object's y plus half its scale y.
  in.objectTop = c.collider ? c.collider->bounds().max().y
                            : in.objectPos.y + obj->transform().localScale().y * 0.5f;
  in.heroZ = transform().position().z;
  in.laneX = oldPointBefore.x;
  in.info = info;
  ContactSide::Result r = ContactSide::Classify(in);
  typeCollider = r.side;
  if (r.ground) checkEnterExitCol = id;

  // Flights pass through everything.
  if (InFlight()) return;

  switch (typeCollider) {
    case TypeCollider::bottom:
      if (!checkFalling) break;  // standing on it
      if (status == StatusGame::flyScene && mesAniRunNow == TypeAniRun::balloonDriver) {
        // The balloon lands: the model stays behind on the ground it touched.
        HandleOnTerrain();
        CallAniNew(aniMoveDown, TypeAniRun::balloonDown, false, 1, 0, -1);
        if (myHotAirBalloon) myHotAirBalloon->SetParent(obj, true);
        Invoke("DestroyBalloon", 3.0f);
        LandBalloonFog();
      } else if (status == StatusGame::play) {
        HandleOnTerrain();
        if (!isDown) SetReturnRunBasic(false);
        AutoControlLast();
      }
      break;
    case TypeCollider::left:
    case TypeCollider::right: {
      bool left = typeCollider == TypeCollider::left;
      if (!doneBackHero) {
        // A second side touch while being pushed back.
        if (Modules::useSkis)
          RebornSkis();
        else
          ColliderWithBarrier(TypeFalling::backScene);
        break;
      }
      if (handleJumpSkisWall != 0) break;
      if (info && info->supportSkis && Modules::useSkis) {
        // Ride along the wall on the hoverboard.
        JumpHero();
        handleJumpSkisWall = left ? 1 : 2;
        if (Modules::useMagnet)
          CallAniNew(left ? aniLeftSkisWallMagnet : aniRightSkisWallMagnet,
                     left ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallRightSkisMagnet, false,
                     1, 0, -1);
        else
          CallAniNew(left ? aniLeftSkisWall : aniRightSkisWall,
                     left ? TypeAniRun::wallLeftSkis : TypeAniRun::wallRightSkis, false, 1, 0, -1);
        if (skisNow)
          if (auto* sparks = skisNow->GetComponentInChildren<PlaySparksSkis>(true))
            sparks->PlayParticle(left);
        doneMoveLeftRight = true;
        stopMoveLeftRight = true;
        break;
      }
      // A side bump: a stumble, and back into the lane.
      ColliderObjectSlowSpeed();
      GetCollWhenBack();
      if (doneBackHero) {
        BackHero(1.0f);
        doneMoveLeftRight = true;
        stopMoveLeftRight = true;
      }
      break;
    }
    case TypeCollider::front:
      if (Modules::useSkis) {
        RebornSkis();
      } else if (info) {
        Modules::PlayAudioClipFree(Modules::audioColliderDie, false);
        ColliderWithBarrier(info->typeFalling);
      }
      break;
    case TypeCollider::slower:
      ColliderObjectSlowSpeed();
      break;
    case TypeCollider::top:
      break;
  }
}

// ---- contact end --------------------------------------------------------------------

void HeroController::OnCollisionExit(const Collision& c) {
  if (onlyShowMenu >= 1 || !c.gameObject) return;
  if (Modules::statusGame != StatusGame::play) return;
  if (static_cast<int>(c.gameObject->instanceId()) != checkEnterExitCol) return;
  if (mesStartMove || mesStartJump || mesStartBack) return;
  SetRigibodyNormal();
  AddForceHero(7.0f);
  if (!isDown && !CheckNearGround(5.5f)) {
    checkFalling = true;
    SetAniFalling();
    ResetTimeFollow();
  }
}

// ---- stumbles -----------------------------------------------------------------------

void HeroController::ColliderObjectSlowSpeed() {
  if (Modules::statusGame != StatusGame::play || Modules::gameGuide == "YES") return;
  Modules::distanceEnemy -= 1;
  if (Modules::distanceEnemy <= 0) {
    if (!Modules::useSkis) {
      ColliderWithBarrier(TypeFalling::policeCatch);
    } else {
      // The hoverboard is lost instead of the run.
      RemoveProgress(TypeItems::hoverboard);
      Modules::distanceEnemy = 2;
      statusHero = StatusHero::run;
    }
  } else {
    // The track stands still until the action ends; the chaser falls back later.
    Modules::speedAddMoreUse = Modules::speedSlowCollider;
    Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
  }
  Modules::PlayAudioClipFree(Modules::audioCollider, false);
}

// ---- obstacles around a push-back ---------------------------------------------------

void HeroController::GetCollWhenBack() {
  listCollCheck.clear();
  int layer = world().FindLayer("QLV-Barrier");
  if (layer < 0) return;
  std::vector<Collider*> found = PhysicsWorld::Of(world()).OverlapSphere(
      transform().position(), kCollCheckRadius, 1u << layer, true);
  for (Collider* col : found) listCollCheck.push_back({col, col->lifeToken()});
}

bool HeroController::CheckInsideCollCheck() {
  Vec3 p = transform().position();
  for (const CollCheck& e : listCollCheck) {
    if (e.life.expired() || !e.collider->isActiveAndEnabled()) continue;
    Bounds b = e.collider->bounds();
    Vec3 lo = b.min(), hi = b.max();
    if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z)
      return true;
  }
  return false;
}

// ---- crashes ------------------------------------------------------------------------

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
  if (Modules::statusGame == StatusGame::stop) return;
  if (Modules::useBonus) {
    // On the bonus road a crash drops the hero back to the track instead.
    SetDownBonusRoad(1);
    return;
  }
  mesStartJump = false;
  doneJumpHero = true;
  SetBackObjectFollow();
  if (doneBackHero) {
    BackHero(1.0f);
    doneMoveLeftRight = true;
    stopMoveLeftRight = true;
  }
  CancelInvoke();
  float delay = 1.0f;
  switch (typeDie) {
    case TypeFalling::front:
      statusHero = StatusHero::fallA;
      CallAniNew(aniDieFront, TypeAniRun::dieFront, false, 1, 0, -1);
      break;
    case TypeFalling::back:
      statusHero = StatusHero::fallA;
      CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1, 0, -1);
      break;
    case TypeFalling::backScene:
      statusHero = StatusHero::fallB;
      CallAniNew(aniDieBackScene, TypeAniRun::dieBackScene, false, 1, 0, -1);
      SetTimeFollow(0.01f);
      delay = 2.0f;
      break;
    case TypeFalling::policeCatch:
      statusHero = StatusHero::fallC;
      CallAniNew(aniDieCatch, TypeAniRun::dieCatch, false, 1, 0, -1);
      Modules::distanceEnemy = 0;
      if (EnemyController* enemy = Enemy()) enemy->SetNearFarPoint(false);
      delay = 3.0f;
      break;
  }
  if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
  Modules::statusGame = StatusGame::over;
  Invoke("ShowBoxSaveMe", delay);
}

void HeroController::SetBackObjectFollow() {
  ResetTimeFollow();
  if (CameraController* cam = Camera()) cam->objectFollow = Modules::mainCharacter;
  if (itemCamera) {
    world().Destroy(itemCamera);
    itemCamera = nullptr;
  }
}

void HeroController::ShowPanelCrack() {
  GameObject* panel = Modules::panelCrackGlass;
  if (!panel || panel->activeSelf()) return;
  panel->SetActive(true);
  Modules::PlayAudioClipFree(Modules::audioBrokenGlass, false);
  ResetTimeFollow();
}

void HeroController::ShowBoxSaveMe() {
  if (Modules::statusGame == StatusGame::stop) return;
  if (Modules::startViewOnline) {
    // An online race ends here for this player: leave the room, no offer.
    if (RaceRoom* room = RaceRoom::Get()) room->CancelRoom();
    return;
  }
  if (Modules::statusGame != StatusGame::over) return;
  saveMeOffered = true;
  if (GameObject* box = Modules::mesSaveMeBox) {
    box->SetActive(true);
    if (RunEndScreens* screens = RunEndScreens::Get()) screens->StartSaveMe();
  }
}

void HeroController::SetStopGame() {
  SetRigibodyNormal();
  CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, 1);
  statusHero = StatusHero::fallB;
  Modules::statusGame = StatusGame::stop;
  CancelInvoke();
}

void HeroController::DestroyBalloon() {
  if (!myHotAirBalloon) return;
  world().Destroy(myHotAirBalloon);
  myHotAirBalloon = nullptr;
}

}  // namespace tz
