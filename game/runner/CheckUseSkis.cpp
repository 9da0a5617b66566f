/*
 * Polls each physics step but calls SetActive only when the wanted state differs from the present
 * one; a missing bone counts as nothing attached.
 */
#include "game/runner/CheckUseSkis.h"

#include "game/core/Modules.h"

namespace tz {

TZ_REFLECT(CheckUseSkis) {
  t.Field("boneControllSkis", &CheckUseSkis::boneControllSkis)
      .Field("meshShowSkis", &CheckUseSkis::meshShowSkis);
}

void CheckUseSkis::FixedUpdate() {
  if (!meshShowSkis) return;
  bool attached = boneControllSkis && !boneControllSkis->children().empty();
  bool show = !attached && Modules::totalSkis > 0;
  if (meshShowSkis->activeSelf() != show) meshShowSkis->SetActive(show);
}

}  // namespace tz
