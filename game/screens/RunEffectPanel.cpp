/*
 * Plays a panel's opening through an animation trigger and sets a timed call that removes the
 * object; Invoke finds that call by its string, so the name must match the one in the reflection
 * table.
 */
#include "game/screens/RunEffectPanel.h"

#include "engine/core/World.h"
#include "game/screens/ObjectCalls.h"

namespace tz {

TZ_REFLECT(RunEffectPanel) {
  t.Field("startOpen", &RunEffectPanel::startOpen)
      .Field("timeRun", &RunEffectPanel::timeRun)
      .Method("CallClose", &RunEffectPanel::CallClose)
      .Method("DestroyPanelEffect", &RunEffectPanel::DestroyPanelEffect);
}

// ---- open-and-close effect ----------------------------------------------------------

void RunEffectPanel::Start() {
  // With startOpen off no timer is set either, so the object stays.
  if (!startOpen) return;
  FireTrigger(gameObject(), "TriOpen");
  Invoke("DestroyPanelEffect", timeRun);
}

void RunEffectPanel::CallClose() { FireTrigger(gameObject(), "TriClose"); }

void RunEffectPanel::DestroyPanelEffect() { world().Destroy(gameObject()); }

}  // namespace tz
