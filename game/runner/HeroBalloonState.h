// The balloon's climb and the bonus road's transition: how fast and how long the hero flies,
// whether the top is reached, and the model hidden while the bonus backdrop covers the screen.
// Part of HeroController (HeroBalloon.cpp).
#pragma once

namespace tz {

struct HeroBalloonState {
  float speedFlying = 1.0f;    // climb speed of the current balloon flight
  float timeFlying = 0.0f;     // time held at the top before the drop
  float runTimeFlying = 0.0f;  // time spent at the top
  bool isFlying = false;       // the top was reached in this flight (the scene is switched)
  bool mesFlyBalloon = false;  // the climb step runs
  bool hideMeshBonus = false;  // the model is hidden during the bonus-road transition
};

}  // namespace tz
