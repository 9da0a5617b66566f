// The frame clock of a world: scaled game time, unscaled time, the fixed step and the frame
// counts.
#pragma once
#include <cstdint>

namespace tz {

class Clock {
 public:
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;  // a long frame owes at most this much game time

  float time() const { return inFixed_ ? fixedTime_ : time_; }  // scaled game time
  float unscaledTime() const { return unscaledTime_; }
  float deltaTime() const { return inFixed_ ? fixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedTime() const { return fixedTime_; }
  uint64_t frameCount() const { return frameCount_; }
  uint64_t fixedStepCount() const { return fixedSteps_; }

 private:
  friend class World;
  float time_ = 0, unscaledTime_ = 0, deltaTime_ = 0, unscaledDeltaTime_ = 0;
  float fixedTime_ = 0;
  double accumulator_ = 0;
  uint64_t frameCount_ = 0, fixedSteps_ = 0;
  bool inFixed_ = false;
};

}  // namespace tz
