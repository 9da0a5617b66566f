/*
 * Decides whether a laid obstacle stays, then drives it, switches it off once passed and settles
 * its horn. CallStart has to come first: FixedUpdate idles until startNow is set, and ResetBarrier
 * clears it again.
 */
#include "game/track/BarrierController.h"

#include <cmath>

#include "engine/core/World.h"
#include "game/core/Modules.h"
#include "game/track/LaidContent.h"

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

// The position is the middle of the length: z 20 with length 10 gives 15.
float BarrierController::NearEnd() const { return transform().position().z - 0.5f * lengthBarrier; }

void BarrierController::CallStart() {
  GameObject* self = gameObject();
  if (Modules::gameGuide == "YES" || !ContentMayDecide(NearEnd())) {
    self->SetActive(false);
    return;
  }
  if (ContentInFlight() && lengthBarrier <= 3.0f) {
    self->SetActive(false);
    return;
  }
  int r = world().random().Range(0, 100);
  // With percentShow 30, a draw of 29 keeps the obstacle and 30 gives way to the replacement.
  if (r < percentShow) {
    if (listLights) listLights->SetActive(false);
    // Reopens the horn decision for an obstacle that is laid again.
    statusPlay = false;
    startNow = true;
    return;
  }
  ArmReplacement(objectOther);
  self->SetActive(false);
}

void BarrierController::FixedUpdate() {
  if (!startNow || Modules::statusGame != StatusGame::play) return;
  float near = NearEnd();
  if (near <= Modules::rangeRunObj && speedMove != 0.0f) {
    Vec3 p = transform().localPosition();
    // A speedMove of -0.5 at game speed 2 moves it 1 towards the hero each step.
    p.z += speedMove * Modules::speedGame;
    transform().setLocalPosition(p);
  }
  // With length 10, rangeHireBack 20 and farMoreHide 5, it goes once its near end reaches -35. The
  // near end was measured before this step's move.
  if (near <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
    gameObject()->SetActive(false);
    return;
  }
  if (statusPlay || transform().position().z > distancePlay) return;
  // Set before the checks below, so the decision falls once per laying: a hero in another lane at
  // that moment means no horn later either.
  statusPlay = true;
  GameObject* hero = Modules::mainCharacter;
  if (!hero) return;
  Vec3 h = hero->transform().position();
  Vec3 p = transform().position();
  // Within 7 in height and in the same lane (lanes are 5 apart).
  if (std::fabs(h.y - p.y) > 7.0f || std::fabs(h.x - p.x) >= 5.0f) return;
  if (world().random().Range(0, 100) < percentPlay) {
    if (audioHorn) Modules::PlayAudioClipFree(audioHorn, false);
    if (listLights) listLights->SetActive(true);
  }
}

}  // namespace tz
