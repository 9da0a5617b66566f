// The count-up text of the points pop-up.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace tz {

// Counts a text up to a number while it swells and shrinks in colour and size.
class EffectUpScore : public Component {
  TZ_COMPONENT(EffectUpScore)
 public:
  int timeEffect = 10;
  int runTime = 0;
  int timeHalfEffect = 5;
  Vec4 colorEffect{1.0f, 0.92f, 0.016f, 1.0f};
  int addSizeFont = 5;
  Text* myText = nullptr;
  bool mesEffect = false;
  Vec4 oldColor{1.0f};
  float oldSize = 20.0f;
  float stepScore = 0.0f;
  Vec4 stepColor{0.0f};
  float stepSize = 0.0f;
  bool runUp = true;
  float scoreNew = 0.0f;
  float scoreRun = 0.0f;

  void Start() override;
  void FixedUpdate() override;
  void StartEffect(float score);

 private:
  bool started_ = false;
  void TakeText();
};

}  // namespace tz
