/*
 * Replaces the world's whole bend setting with this component's four values, and puts the default
 * bend back when the component is disabled.
 */
#include "engine/render/CurvedWorld.h"

#include "engine/render/RenderSettings.h"

namespace tz {

TZ_REFLECT(CurvedWorld) {
  t.Field("xBend", &CurvedWorld::xBend).Field("yBend", &CurvedWorld::yBend);
  t.Field("xBias", &CurvedWorld::xBias).Field("yBias", &CurvedWorld::yBias);
}

void CurvedWorld::Apply() { RenderSettings::Of(world()).bend = {xBend, yBend, xBias, yBias}; }

void CurvedWorld::OnDisable() { RenderSettings::Of(world()).bend = {}; }

}  // namespace tz
