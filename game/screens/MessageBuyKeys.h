// The not-enough-keys dialog of the continue offer: the keys needed and owned; Apply tries the
// continue again, Cancel ends the run; a third button opens the free-keys dialog over it, whose
// watched video adds a key the next Apply can spend.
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
