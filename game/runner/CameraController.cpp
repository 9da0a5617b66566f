/*
 * Moves the camera after the object it follows, easing position and angles towards that object's
 * own plus an offset. Once enabled, it polls until the menu animation is over, then hands over to
 * the hero and lets LateUpdate follow. Following can be held for a time at a fixed pose, and the
 * offset and easing time can be changed and put back meanwhile. Live cameras are kept in one
 * shared list, from which Main picks.
 */
#include "game/runner/CameraController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

namespace tz {

TZ_REFLECT(CameraController) {
  t.ListInstances();  // dumps and script calls find it without a tree walk
  t.Field("timeFollow", &CameraController::timeFollow)
      .Field("originTimeFollow", &CameraController::originTimeFollow)
      .Field("originPoint", &CameraController::originPoint)
      .Field("originAngle", &CameraController::originAngle)
      .Field("originDeltaPoint", &CameraController::originDeltaPoint)
      .Field("deltaPoint", &CameraController::deltaPoint)
      .Field("deltaAngle", &CameraController::deltaAngle)
      .Field("mesStartFollow", &CameraController::mesStartFollow)
      .Field("velocityPoint", &CameraController::velocityPoint)
      .Field("velocityRotate", &CameraController::velocityRotate)
      .Field("objectFollow", &CameraController::objectFollow)
      .Field("heightBasic", &CameraController::heightBasic)
      .Field("heightUnder", &CameraController::heightUnder)
      .Field("numConver", &CameraController::numConver)
      .Field("heightMaxAllow", &CameraController::heightMaxAllow)
      .Field("allowFollow", &CameraController::allowFollow)
      .Method("CallStart", &CameraController::CallStart)
      .Method("CheckDoneAnimation", &CameraController::CheckDoneAnimation)
      .Method("ResetTimeFollow", &CameraController::ResetTimeFollow)
      .Method("ResetDeltaPoint", &CameraController::ResetDeltaPoint)
      .Method("UpdateDeltaPoint", &CameraController::UpdateDeltaPoint)
      .Method("ResetPointAngle", &CameraController::ResetPointAngle)
      .Method("SetPointAngle", &CameraController::SetPointAngle)
      .Method("StartAllowFollow", &CameraController::StartAllowFollow);
}

namespace {
// Every live camera controller; the hero and the bonus road reach the follow camera here
// every frame during flights, so it is found without walking the scene.
std::vector<CameraController*>& Cameras() {
  static std::vector<CameraController*> all;
  return all;
}
}  // namespace

// The list holds raw pointers, so a camera has to leave it here or Main would read freed memory.
CameraController::~CameraController() {
  auto& all = Cameras();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// Searches from the newest entry back, so of several cameras in this world the last one to awake
// wins; one already marked destroyed is passed over while it is still listed.
CameraController* CameraController::Main(World& world) {
  for (auto it = Cameras().rbegin(); it != Cameras().rend(); ++it) {
    CameraController* c = *it;
    if (c->gameObject() && &c->world() == &world && !c->destroyed()) return c;
  }
  return nullptr;
}

void CameraController::Awake() {
  // Keeps the configured easing time, since SetPointAngle overwrites timeFollow.
  originTimeFollow = timeFollow;
  if (std::find(Cameras().begin(), Cameras().end(), this) == Cameras().end())
    Cameras().push_back(this);
}

void CameraController::OnEnable() {
  // Drops any poll still waiting, so that only one chain of checks runs.
  CancelInvoke();
  Invoke("CheckDoneAnimation", 0.1f);
}

void CameraController::OnDisable() { CancelInvoke(); }

void CameraController::CallStart() {
  CancelInvoke();
  deltaPoint = deltaAngle = Vec3(0.0f);
  // The CancelInvoke above also drops a pending StartAllowFollow, so a hold has to be lifted here.
  allowFollow = true;
  // Following waits for the next hand-over: with the offsets cleared it would sit on the hero.
  mesStartFollow = false;
  ResetPointAngle();
  timeFollow = originTimeFollow;
  Invoke("CheckDoneAnimation", 0.1f);
}

void CameraController::CheckDoneAnimation() {
  Animator* anim = gameObject()->GetComponent<Animator>();
  // A camera without a menu animation takes over at once.
  if (anim && !anim->IsInState("CameraMenuRun")) {
    // The check schedules itself again until the animator has left the menu state.
    Invoke("CheckDoneAnimation", 0.1f);
    return;
  }
  objectFollow = Modules::mainCharacter;
  if (anim) anim->setEnabled(false);
  // originPoint serves twice: as the camera's position in ResetPointAngle and here as its offset
  // from the hero.
  deltaPoint = originDeltaPoint = originPoint;
  deltaAngle = originAngle;
  mesStartFollow = true;
}

void CameraController::ResetTimeFollow() { timeFollow = originTimeFollow; }
void CameraController::ResetDeltaPoint() { deltaPoint = originDeltaPoint; }
// Shifts add up until ResetDeltaPoint or the next hand-over.
void CameraController::UpdateDeltaPoint(Vec3 addMore) { deltaPoint += addMore; }
void CameraController::SetObjectFollow(GameObject* newObject) { objectFollow = newObject; }

void CameraController::ResetPointAngle() {
  transform().setPosition(originPoint);
  transform().setEulerAngles(originAngle);
}

// Holds the camera at the given pose for timeStay seconds; LateUpdate then eases it back from
// there with newTimeFollow, which stays in force until ResetTimeFollow or CallStart.
void CameraController::SetPointAngle(Vec3 newPoint, Vec3 newAngle, float timeStay,
                                     float newTimeFollow) {
  timeFollow = newTimeFollow;
  allowFollow = false;
  transform().setPosition(newPoint);
  transform().setEulerAngles(newAngle);
  Invoke("StartAllowFollow", timeStay);
}

void CameraController::StartAllowFollow() { allowFollow = true; }

// The height offset shrinks near the ground only where the head start may not be used (roof,
// tunnel, bonus road), outside flights, and only while the hero itself is followed.
bool CameraController::Compensate() const {
  if (Modules::useJumper || Modules::useRocket || Modules::useCable) return false;
  if (Modules::statusGame == StatusGame::flyScene || Modules::allowUseHoverbike) return false;
  if (!objectFollow || objectFollow != Modules::mainCharacter) return false;
  if (auto* hero = objectFollow->GetComponent<HeroController>(); hero && hero->hideMeshBonus)
    return false;
  return true;
}

void CameraController::LateUpdate() {
  if (!mesStartFollow || !objectFollow || !allowFollow) return;
  if (objectFollow->destroyed()) {
    // The followed object is on its way out: go back to the hero.
    objectFollow = Modules::mainCharacter;
    if (!objectFollow) return;
  }
  // Works on a copy, so the height correction starts afresh each frame and does not build up in
  // deltaPoint.
  Vec3 dp = deltaPoint;
  Vec3 target = objectFollow->transform().position();
  if (Compensate()) {
    float y = target.y;
    float reference = y < heightBasic ? heightUnder : heightBasic;
    // The camera takes on only part of the hero's height. With a reference of 0 and numConver 2, a
    // hero at 4 lowers the offset by 2, so the camera rises 2. From heightMaxAllow above the
    // reference the full offset applies again. numConver must not be zero.
    if (y < reference + heightMaxAllow) dp.y = deltaPoint.y - (y - reference) / numConver;
  }
  lastOffset_ = dp;
  float dt = world().clock().deltaTime();
  Vec3 want = target + dp;
  Vec3 p = transform().position();
  // velocityPoint carries each axis's speed from one frame to the next; clearing it would make the
  // motion jerk.
  for (int i = 0; i < 3; ++i) p[i] = SmoothDamp(p[i], want[i], velocityPoint[i], timeFollow, dt);
  transform().setPosition(p);
  Vec3 wantAngle = objectFollow->transform().eulerAngles() + deltaAngle;
  Vec3 a = transform().eulerAngles();
  // Angles need the wrapping variant: from 350 to 10 degrees it turns 20, not back through 340.
  for (int i = 0; i < 3; ++i)
    a[i] = SmoothDampAngle(a[i], wantAngle[i], velocityRotate[i], timeFollow, dt);
  transform().setEulerAngles(a);
}

}  // namespace tz
