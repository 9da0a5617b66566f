// Plays the bonus text's sound (registry audioBonusText) once each time its object is
// switched on, on a free one-shot source at pitch 1, when sound effects are on.
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class PlayAudioOnEnable : public Component {
  TZ_COMPONENT(PlayAudioOnEnable)
 public:
  void OnEnable() override;
};

}  // namespace tz
