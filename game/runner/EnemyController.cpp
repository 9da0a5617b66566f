/*
 * Moves and animates the chaser from a delayed record of the hero. FixedUpdate writes the hero's
 * position and status into a ring and reads the oldest entry into pointNewEnemy and mesRunAniNow,
 * which Update then eases towards and plays. Depth runs apart from that: changes of
 * Modules::distanceEnemy start a move along z that Update carries on until it arrives. ReStart has
 * to come first, because it sizes the ring, sets myHero and measures the offset between the two.
 */
#include "game/runner/EnemyController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

namespace tz {

TZ_REFLECT(EnemyController) {
  t.ListInstances();  // dumps and script calls find it without a tree walk
  t.Field("aniEnemy", &EnemyController::aniEnemy)
      .Field("aniRun", &EnemyController::aniRun)
      .Field("aniJump", &EnemyController::aniJump)
      .Field("aniFall", &EnemyController::aniFall)
      .Field("aniStan", &EnemyController::aniStan)
      .Field("aniAttack", &EnemyController::aniAttack)
      .Field("aniIdleStart", &EnemyController::aniIdleStart)
      .Field("numEditSpeed", &EnemyController::numEditSpeed)
      .Field("mesRunAniNow", &EnemyController::mesRunAniNow)
      .Field("mesRunAniOld", &EnemyController::mesRunAniOld)
      .Field("detalPoint", &EnemyController::detalPoint)
      .Field("timeDelayFollow", &EnemyController::timeDelayFollow)
      .Field("playAudio", &EnemyController::playAudio)
      .Field("speedMoveNearFar", &EnemyController::speedMoveNearFar)
      .Field("pointZNear", &EnemyController::pointZNear)
      .Field("pointZCatch", &EnemyController::pointZCatch)
      .Field("pointZFar", &EnemyController::pointZFar)
      .Field("pointX", &EnemyController::pointX)
      .Field("oldDistanceEnemy", &EnemyController::oldDistanceEnemy)
      .Field("mesMoveNearFar", &EnemyController::mesMoveNearFar)
      .Field("overGame", &EnemyController::overGame)
      .Field("myHero", &EnemyController::myHero)
      .Field("pointNewEnemy", &EnemyController::pointNewEnemy)
      .Field("speedMove", &EnemyController::speedMove)
      .Field("pointFinalMove", &EnemyController::pointFinalMove)
      .Field("sightCheckMove", &EnemyController::sightCheckMove)
      .Method("ReStart", &EnemyController::ReStart)
      .Method("SetNearFarPoint", &EnemyController::SetNearFarPoint)
      .Method("ShowMesh", &EnemyController::ShowMesh)
      .Method("HideMesh", &EnemyController::HideMesh)
      .Method("PlayAnimation", &EnemyController::PlayAnimation)
      .Method("ReturnRunBasic", &EnemyController::ReturnRunBasic)
      .Method("MoveNearFarFollow", &EnemyController::MoveNearFarFollow)
      .Method("RunMoveNearFarFollow", &EnemyController::RunMoveNearFarFollow);
}

EnemyController* EnemyController::Find(World& world) {
  // The last one a walk of the tree meets, switched-off ones included.
  std::vector<EnemyController*> all = world.InstancesInTreeOrder<EnemyController>();
  return all.empty() ? nullptr : all.back();
}

void EnemyController::Awake() {
  if (!aniEnemy) aniEnemy = gameObject()->GetComponent<Animation>();
}

void EnemyController::Start() {
  // A new chaser waits idle for the run to start.
  if (aniEnemy && !aniIdleStart.empty() && aniEnemy->HasClip(aniIdleStart)) {
    aniEnemy->Play(aniIdleStart);
    if (ClipState* s = aniEnemy->State(aniIdleStart)) {
      s->speed = 0.75f;
      s->wrapMode = WrapMode::Loop;
    }
    mesRunAniNow = StatusHero::idle;
  }
}

// The chaser records, moves and animates only while the clock runs and a run is on.
bool EnemyController::Acting() const {
  // The over and stop states pass, since Update still has to play the attack or stun clip in them.
  StatusGame s = Modules::statusGame;
  return world().clock().timeScale != 0.0f && s != StatusGame::menu && s != StatusGame::start &&
         s != StatusGame::pause;
}

// ---- restart and placement ----------------------------------------------------------

void EnemyController::ReStart(bool firstStart) {
  overGame = false;
  mesMoveNearFar = false;  // placed anew below; a depth change under way is stale
  // At least one entry; with a size of 1 each step is read back at once, which means no delay.
  int n = std::max(1, timeDelayFollow);
  stepHero_.assign(n, Vec3(0.0f));
  aniHero_.assign(n, StatusHero::run);
  head_ = count_ = 0;
  SetNearFarPoint(true);
  myHero =
      Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
  // Measured after SetNearFarPoint has placed the chaser, so subtracting it from a recorded hero
  // position gives the matching chaser position. With hero x 0 and pointX 0.5 the offset is -0.5,
  // and a hero later at x 3 puts the chaser at 3.5.
  if (myHero) detalPoint = myHero->transform().position() - transform().position();
  if (!firstStart)
    CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
  Vec3 p = transform().position();
  float y = Modules::mainCharacter ? Modules::mainCharacter->transform().position().y : p.y;
  // Both 0 and 1 count as near here, while Update ignores a 0.
  bool near = Modules::distanceEnemy < 2;
  Vec3 place{newPointX ? pointX : p.x, y, near ? pointZNear : pointZFar};
  transform().setPosition(place);
  pointNewEnemy = place;
  if (near)
    ShowMesh();
  else
    HideMesh();
}

void EnemyController::ShowMesh() {
  if (Modules::useBonus) return;
  for (GameObject* ch : gameObject()->children()) ch->SetActive(true);
}

void EnemyController::HideMesh() {
  for (GameObject* ch : gameObject()->children()) ch->SetActive(false);
}

bool EnemyController::meshShown() const {
  for (GameObject* ch : gameObject()->children())
    if (ch->activeSelf()) return true;
  return false;
}

// ---- the delay buffer ---------------------------------------------------------------

void EnemyController::FixedUpdate() {
  if (!Acting() || !myHero || stepHero_.empty()) return;
  int cap = static_cast<int>(stepHero_.size());
  // The free slot after the newest entry, wrapped: with cap 10, head_ 4 and count_ 9 it is 13 % 10
  // = 3.
  int tail = (head_ + count_) % cap;
  stepHero_[tail] = myHero->transform().position();
  aniHero_[tail] = myHero->statusHero;
  ++count_;  // the ring holds timeDelayFollow entries and is read as soon as it is full
  // With the default of 10 the tenth step reads the first one, so the chaser acts on records nine
  // steps old. One entry leaves for each that comes in after that, which keeps the ring from
  // overflowing.
  if (count_ < cap) return;
  Vec3 d = stepHero_[head_] - detalPoint;
  // Once the run is over, x comes straight from the hero's GetOldPoint instead of the recorded
  // path, without the offset.
  float x = Modules::statusGame == StatusGame::over ? myHero->GetOldPoint().x : d.x;
  pointNewEnemy = {x, d.y, transform().position().z};
  mesRunAniNow = aniHero_[head_];
  head_ = (head_ + 1) % cap;
  --count_;
}

// ---- the frame step -----------------------------------------------------------------

void EnemyController::Update() {
  if (!Acting()) return;
  StatusGame s = Modules::statusGame;
  if ((s == StatusGame::over || s == StatusGame::stop) && !overGame && myHero) {
    StatusHero h = myHero->statusHero;
    if (h == StatusHero::fallC) {
      CallAniNew(aniAttack, h, false, 1.0f, 0.0f, -1.0f);
      // overGame lets the end clip start once per run; ReStart clears it.
      overGame = true;
      // The catch: from its near depth the chaser steps up to the hero's back while it
      // attacks, so the capture reads as one.
      if (pointZCatch > transform().position().z) {
        speedMove = static_cast<float>(speedMoveNearFar) * Modules::speedGame;
        pointFinalMove = pointZCatch;
        sightCheckMove = 1;
        ShowMesh();
        mesMoveNearFar = true;
      }
    } else if (h == StatusHero::fallB || h == StatusHero::fallA) {
      CallAniNew(aniStan, h, false, 1.0f, 0.0f, -1.0f);
      overGame = true;
    }
  }
  // A distance of 0 is no depth change and leaves the old value in place.
  if (Modules::distanceEnemy != oldDistanceEnemy && Modules::distanceEnemy != 0) {
    oldDistanceEnemy = Modules::distanceEnemy;
    MoveNearFarFollow();
  }
  if (mesMoveNearFar) RunMoveNearFarFollow();
  // Read after the depth step, so the new z is kept and only x and y are eased here.
  Vec3 p = transform().position();
  // The share of the gap closed this frame: a third at 1/60 s, the whole gap from 0.05 s on. The
  // clamp stops a long frame from overshooting.
  float k = std::clamp(world().clock().deltaTime() * 20.0f, 0.0f, 1.0f);
  Vec3 target{pointNewEnemy.x, pointNewEnemy.y, p.z};
  transform().setPosition(p + (target - p) * k);
  if (s == StatusGame::play && mesRunAniNow != mesRunAniOld) {
    PlayAnimation();
    mesRunAniOld = mesRunAniNow;
  }
  ReturnRunBasic();
}

// ---- clips --------------------------------------------------------------------------

void EnemyController::CallAniNew(const std::string& clip, StatusHero typeAni, bool loopAni,
                                 float speedMore, float speedAdd, float maxSpeed) {
  if (!aniEnemy || clip.empty() || !aniEnemy->HasClip(clip)) return;
  mesRunAniNow = typeAni;
  float speed = numEditSpeed * speedMore + speedAdd;
  // A maxSpeed of -1 means no cap. With numEditSpeed 0.75, speedMore 1 and speedAdd 0.5 the speed
  // is 1.25, and a cap of 1.1 lowers it to 1.1.
  if (maxSpeed != -1.0f && maxSpeed < speed) speed = maxSpeed;
  aniEnemy->Play(clip);
  if (ClipState* st = aniEnemy->State(clip)) {
    st->speed = speed;
    st->time = 0.0f;
    st->wrapMode = loopAni ? WrapMode::Loop : WrapMode::Once;
  }
}

float EnemyController::CallAniMenu(const std::string& clip, float speedAni) {
  if (!aniEnemy || clip.empty() || !aniEnemy->HasClip(clip)) return 0.0f;
  float length = aniEnemy->State(clip)->length;
  aniEnemy->Play(clip);
  aniEnemy->State(clip)->speed = speedAni;
  // Playing time in seconds at this speed: a 2 s clip at 0.5 takes 4 s. Speed 0 gives 0 instead of
  // a division by zero.
  return speedAni != 0.0f ? length / speedAni : 0.0f;
}

void EnemyController::PlayAnimation() {
  switch (mesRunAniNow) {
    case StatusHero::fall:
      CallAniNew(aniFall, StatusHero::fall, false, 1.0f, 0.0f, -1.0f);
      break;
    case StatusHero::jump:
      CallAniNew(aniJump, StatusHero::jump, false, 1.0f, 0.0f, -1.0f);
      break;
    case StatusHero::run:
      CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
      break;
    default:
      break;
  }
}

void EnemyController::ReturnRunBasic() {
  if (Modules::statusGame == StatusGame::over || !aniEnemy) return;
  // A finished jump or run clip is started again while that status lasts; a finished fall clip is
  // left alone until the status changes.
  if (!aniEnemy->isPlaying() && mesRunAniNow != StatusHero::fall) PlayAnimation();
}

// ---- depth changes ------------------------------------------------------------------

void EnemyController::MoveNearFarFollow() {
  speedMove = static_cast<float>(speedMoveNearFar) * Modules::speedGame;
  if (oldDistanceEnemy == 2) {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
    pointFinalMove = pointZFar;
    sightCheckMove = -1;
  } else {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoNear, false);
    pointFinalMove = pointZNear;
    sightCheckMove = 1;
    // Shown at the start of the approach, whereas RunMoveNearFarFollow hides the mesh only on
    // arrival, so both moves can be seen.
    ShowMesh();
  }
  mesMoveNearFar = true;
}

void EnemyController::RunMoveNearFarFollow() {
  Vec3 p = transform().position();
  Vec3 target{p.x, p.y, pointFinalMove};
  transform().setPosition(MoveTowards(p, target, speedMove * world().clock().deltaTime()));
  // The sign turns both directions into one test: going far from -4 to -14, z -10 gives (-14 + 10)
  // * -1 = 4 and goes on, and z -14 gives 0 and stops.
  if ((pointFinalMove - transform().position().z) * static_cast<float>(sightCheckMove) <= 0.0f) {
    mesMoveNearFar = false;
    if (sightCheckMove < 0) HideMesh();
  }
}

}  // namespace tz
