/*
 * Exposes a group's fade and input switches to reflection, without further logic.
 */
#include "engine/ui/CanvasGroup.h"

namespace tz {

TZ_REFLECT(CanvasGroup) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace tz
