// Fades and switches off input for a whole subtree (panels fade in and out through it).
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class CanvasGroup : public Component {
  TZ_COMPONENT(CanvasGroup)
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace tz
