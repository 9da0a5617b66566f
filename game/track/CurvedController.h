// The curved world's drift: the four bend and bias parameters of the CurvedWorld controller on
// the same object wander between their bounds, each at a random pace that grows with the game
// speed, turning at each bound. With the curved-world setting off the object switches itself
// off when it starts (the world is drawn flat); the settings dialog switches it on and off.
#pragma once
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

namespace tz {

class CurvedWorld;

class CurvedController : public Component {
  TZ_COMPONENT(CurvedController)
 public:
  float maxXBend = 0.0f, minXBend = 0.0f;
  float maxYBend = 0.0f, minYBend = 0.0f;
  float maxXBias = 0.0f, minXBias = 0.0f;
  float maxYBias = 0.0f, minYBias = 0.0f;
  Vec2 speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f};
  Vec2 speedXBias{-0.01f, 0.01f}, speedYBias{-0.01f, 0.01f};
  bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
  float valueXBend = 0.0f, valueYBend = 0.0f, valueXBias = 0.0f, valueYBias = 0.0f;

  void Start() override;
  void FixedUpdate() override;

 private:
  // One parameter's step: draw a drift when none runs, else add it and stop at a bound.
  void Drift(float& param, float minV, float maxV, Vec2 speed, bool& running, float& value);
  CurvedWorld* curved_ = nullptr;
  Random random_;
  bool seeded_ = false;
};

}  // namespace tz
