/*
 * Derives the sky's angle from absolute clock time, so after a stretch at reduced effects it jumps
 * to the current angle.
 */
#include "game/track/RotateSkyBox.h"

#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Modules.h"

namespace tz {

TZ_REFLECT(RotateSkyBox) { t.Field("speed", &RotateSkyBox::speed); }

void RotateSkyBox::Update() {
  if (Modules::reducedEffect > 1) return;
  RenderSettings::Of(world()).sky.rotation = world().clock().time() * speed;
}

}  // namespace tz
