/*
 * Each physics step in play moves the bend and bias values of the CurvedWorld on the same object.
 * Every parameter alternates between two states kept in its mesRun flag and value field: one step
 * that draws an amount without moving, then steps that add this same amount until a bound is hit.
 * All four draw from one random source, so the order of the Drift calls settles which draw each
 * one gets.
 */
#include "game/track/CurvedController.h"

#include "engine/core/Object.h"
#include "engine/render/CurvedWorld.h"
#include "game/core/Modules.h"
#include "game/track/LookRandom.h"

namespace tz {

TZ_REFLECT(CurvedController) {
  t.Field("maxXBend", &CurvedController::maxXBend).Field("minXBend", &CurvedController::minXBend);
  t.Field("maxYBend", &CurvedController::maxYBend).Field("minYBend", &CurvedController::minYBend);
  t.Field("maxXBias", &CurvedController::maxXBias).Field("minXBias", &CurvedController::minXBias);
  t.Field("maxYBias", &CurvedController::maxYBias).Field("minYBias", &CurvedController::minYBias);
  t.Field("speedXBend", &CurvedController::speedXBend)
      .Field("speedYBend", &CurvedController::speedYBend);
  t.Field("speedXBias", &CurvedController::speedXBias)
      .Field("speedYBias", &CurvedController::speedYBias);
  t.Field("mesRunXBend", &CurvedController::mesRunXBend)
      .Field("mesRunYBend", &CurvedController::mesRunYBend);
  t.Field("mesRunXBias", &CurvedController::mesRunXBias)
      .Field("mesRunYBias", &CurvedController::mesRunYBias);
  t.Field("valueXBend", &CurvedController::valueXBend)
      .Field("valueYBend", &CurvedController::valueYBend);
  t.Field("valueXBias", &CurvedController::valueXBias)
      .Field("valueYBias", &CurvedController::valueYBias);
}

void CurvedController::Start() {
  if (Modules::curvedWorld == 0) {
    gameObject()->SetActive(false);
    return;
  }
  curved_ = gameObject()->GetComponent<CurvedWorld>();
}

void CurvedController::Drift(float& param, float minV, float maxV, Vec2 speed, bool& running,
                             float& value) {
  // Game speed enters only at the draw, so a speed change shows after the next bound. With a range
  // of -0.01 to 0.01 and speed 2, a step moves at most 0.02.
  if (!running) {
    value = random_.Range(speed.x, speed.y) * Modules::speedGame;
    running = true;
    return;
  }
  param += value;
  // If the next draw points outward again, the value is clamped here once more and redrawn, until
  // a draw leads back inside.
  if (param > maxV) {
    param = maxV;
    running = false;
  } else if (param < minV) {
    param = minV;
    running = false;
  }
}

void CurvedController::FixedUpdate() {
  if (Modules::statusGame != StatusGame::play) return;
  if (!curved_) curved_ = gameObject()->GetComponent<CurvedWorld>();
  if (!curved_) return;
  if (!seeded_) {
    random_ = LookRandom(*this);
    seeded_ = true;
  }
  Drift(curved_->xBend, minXBend, maxXBend, speedXBend, mesRunXBend, valueXBend);
  Drift(curved_->yBend, minYBend, maxYBend, speedYBend, mesRunYBend, valueYBend);
  Drift(curved_->xBias, minXBias, maxXBias, speedXBias, mesRunXBias, valueXBias);
  Drift(curved_->yBias, minYBias, maxYBias, speedYBias, mesRunYBias, valueYBias);
}

}  // namespace tz
