// The pause dialog's "Resume in" panel: it shows its caption and starts a copy of the count
// effect (UpdateCountTime) from numberBegin; with no effect it resumes the clock at once.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace tz {

class MessageTimeCount : public Component {
  TZ_COMPONENT(MessageTimeCount)
 public:
  GameObject* effectTimeShow = nullptr;
  Vec3 pointShow{0.0f, -35.0f, 0.0f};
  int numberBegin = 3;
  Text* textStartIn = nullptr;

  void StartCount();
};

}  // namespace tz
