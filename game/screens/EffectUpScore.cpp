/*
 * Runs a short count-up on a text, one step per fixed update. StartEffect works out the steps for
 * number, colour and size; FixedUpdate then swells the text for half the time, turns round,
 * shrinks it and finally restores the stored look. While mesEffect is false the updates do
 * nothing.
 */
#include "game/screens/EffectUpScore.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "game/core/Counts.h"

namespace tz {

TZ_REFLECT(EffectUpScore) {
  t.Field("timeEffect", &EffectUpScore::timeEffect)
      .Field("runTime", &EffectUpScore::runTime)
      .Field("timeHalfEffect", &EffectUpScore::timeHalfEffect)
      .Field("colorEffect", &EffectUpScore::colorEffect)
      .Field("addSizeFont", &EffectUpScore::addSizeFont)
      .Field("myText", &EffectUpScore::myText)
      .Field("mesEffect", &EffectUpScore::mesEffect)
      .Field("oldColor", &EffectUpScore::oldColor)
      .Field("oldSize", &EffectUpScore::oldSize)
      .Field("stepScore", &EffectUpScore::stepScore)
      .Field("stepColor", &EffectUpScore::stepColor)
      .Field("stepSize", &EffectUpScore::stepSize)
      .Field("runUp", &EffectUpScore::runUp)
      .Field("scoreNew", &EffectUpScore::scoreNew)
      .Field("scoreRun", &EffectUpScore::scoreRun)
      .Method("StartEffect", &EffectUpScore::StartEffect);
}

// ---- count-up -----------------------------------------------------------------------

void EffectUpScore::TakeText() {
  // The original look is stored only once. Reading it again at a later StartEffect could take a
  // half-swollen text for the original.
  if (started_) return;
  started_ = true;
  if (!myText) myText = gameObject()->GetComponent<Text>();
  timeHalfEffect = timeEffect / 2;
  if (myText) {
    oldColor = myText->color;
    oldSize = static_cast<float>(myText->fontSize);
  }
}

void EffectUpScore::Start() { TakeText(); }

void EffectUpScore::StartEffect(float score) {
  // StartEffect may come before Start, and the steps below need the stored colour and the half
  // time.
  TakeText();
  // A zero step count would divide by zero: at least one step each.
  int steps = std::max(1, timeEffect);
  int half = std::max(1, timeHalfEffect);
  scoreNew = score;
  stepScore = score / static_cast<float>(steps);
  // From white to the default effect colour over 5 ticks, blue falls by (1 - 0.016) / 5 = 0.1968 a
  // tick.
  stepColor = (colorEffect - oldColor) / static_cast<float>(half);
  stepSize = static_cast<float>(addSizeFont) / static_cast<float>(half);
  scoreRun = 0.0f;
  runTime = 0;
  mesEffect = true;
  runUp = true;
}

// A count-up text's largest font size.
constexpr int32_t kLongestFont = 1000;

void EffectUpScore::FixedUpdate() {
  if (!mesEffect) return;
  char buf[32];
  auto show = [&](float v) {
    if (!myText) return;
    std::snprintf(buf, sizeof buf, "%ld",
                  static_cast<long>(BoundedWhole(v, -kMaxCount, kMaxCount)));
    myText->text.assign(buf);  // the text's own buffer: no new allocation once it is long enough
  };
  scoreRun += stepScore;
  show(scoreRun);
  if (runTime < timeHalfEffect) {
    // The tick is counted before the null check, so the effect still runs to its end without a
    // text.
    runTime += 1;
    if (!myText) return;
    if (runUp) {
      myText->color += stepColor;
      myText->fontSize = BoundedWhole(myText->fontSize + stepSize, 0, kLongestFont);
    } else {
      myText->color -= stepColor;
      myText->fontSize = BoundedWhole(myText->fontSize - stepSize, 0, kLongestFont);
    }
  } else if (runUp) {
    runUp = false;
    runTime = 0;
  } else {
    // With the default half time of 5, ticks 1 to 5 swell, tick 6 turns round, 7 to 11 shrink and
    // tick 12 ends here. The exact score is written because the running sum need not equal it.
    mesEffect = false;
    show(scoreNew);
    if (myText) {
      myText->color = oldColor;
      myText->fontSize = BoundedWhole(oldSize, 0, kLongestFont);
    }
  }
}

}  // namespace tz
