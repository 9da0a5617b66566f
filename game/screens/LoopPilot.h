// The bot's hands on the screens (with --autopilot, beside the run's Autopilot): on the menu
// it presses play, on the save-me dialog it continues while it has the keys (else it lets the
// countdown run out), it closes the first-play bonus, taps on from the new-best page, opens
// the mystery boxes waiting after a run and goes from the results back to the menu, so soak runs
// cover the whole loop. Every press goes through the button, as a finger's would.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class LoopPilot : public Component {
  TZ_COMPONENT(LoopPilot)
 public:
  float waitMenu = 1.0f;    // seconds on the menu before play is pressed
  float waitDialog = 0.5f;  // seconds a dialog or page shows before the bot answers it
  int plays = 0;            // play presses
  int continues = 0;        // continues paid
  int letRunOut = 0;        // save-me offers left to run out
  int results = 0;          // results pages passed back to the menu
  int highScores = 0;       // new-best pages passed
  int boxTaps = 0;          // taps on the mystery box page (open, then on)

  void Start() override;
  void Update() override;

 private:
  bool After(const char* what, float wait);
  const char* seen_ = "";
  float since_ = 0.0f;
  bool answered_ = false;
};

}  // namespace tz
