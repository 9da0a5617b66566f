// The not-enough-keys dialog of the continue offer: the keys needed and owned; Apply tries the
// continue again, Cancel ends the run. (Its free-video choice comes with the timed rewards.)
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class MessageBuyKeys : public Component {
  TZ_COMPONENT(MessageBuyKeys)
 public:
  void StartShowMessage();
  void ButtonApply();
  void ButtonCancel();
};

}  // namespace tz
