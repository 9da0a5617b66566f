/*
 * Moves parentTran through a dip, a rise and a final drop. The first accepted contact starts the
 * dip; Update then runs the phase whose flag is set and hands over to the next. After the rise a
 * timer calls StartTrap, and enabling the object clears the flags and timer for another run.
 */
#include "game/track/BonusRoadDown.h"

#include "engine/core/World.h"
#include "game/core/Modules.h"

namespace tz {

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

void BonusRoadDown::OnEnable() {
  statusRun = false;
  // A drop still pending from the previous use would otherwise fall without a contact.
  CancelInvoke("StartTrap");
  runStart = runEnd = runTrap = 0.0f;
  startRunStart = startRunEnd = startRunTrap = false;
}

void BonusRoadDown::OnCollisionEnter(const Collision& c) {
  // statusRun stays set after the drop, so a tile runs once per enabling.
  if (statusRun || !c.gameObject) return;
  int r = world().random().Range(0, 100);
  // A failed draw leaves statusRun clear, so a later contact draws again. The draw comes before
  // the layer test, so contacts by other objects use up random numbers too.
  if (r >= percentPlay) return;
  std::string layer = world().LayerName(c.gameObject->layer());
  if (layer != "QLV-Hero" && layer != "Hero") return;
  statusRun = true;
  runStart = 0.0f;
  startRunStart = true;
}

void BonusRoadDown::StartTrap() {
  runTrap = 0.0f;
  startRunTrap = true;
}

void BonusRoadDown::Update() {
  float dt = world().clock().deltaTime();
  // Each phase moves for exactly its duration: the last frame's share is cut to what is left.
  auto step = [&](float& run, float duration, float speed) {
    // With 0.01 s left of a phase and a frame of 0.02 s, only 0.01 s of movement is applied. By
    // default the dip is 0.2 * 16 = 3.2 and the rise 0.4 * 8 = 3.2, so the tile ends level.
    float share = std::min(dt, std::max(0.0f, duration - run));
    run += dt;
    if (parentTran) parentTran->transform().Translate({0.0f, speed * share, 0.0f});
    return run >= duration;
  };
  if (startRunStart) {
    if (step(runStart, timeDownStart, -speedDownStart)) {
      startRunStart = false;
      runEnd = 0.0f;
      startRunEnd = true;
    }
  } else if (startRunEnd) {
    if (step(runEnd, timeDownEnd, speedDownEnd)) {
      startRunEnd = false;
      // No flag is set during this wait, so the tile rests until StartTrap.
      Invoke("StartTrap", world().random().Range(timeFall.x, timeFall.y));
    }
  } else if (startRunTrap) {
    if (step(runTrap, timeDownTrap, -speedDownTrap)) startRunTrap = false;
  }
}

}  // namespace tz
