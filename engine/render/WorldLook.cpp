/*
 * Connects a scene's look to the renderer: reflection exposes the fields and Apply by name, and
 * Apply hands the field values to the RenderSettings of the component's own world.
 */
#include "engine/render/WorldLook.h"

namespace tz {

TZ_REFLECT(WorldLook) {
  t.Field("fogEnabled", &WorldLook::fogEnabled).Field("fogStart", &WorldLook::fogStart);
  t.Field("fogEnd", &WorldLook::fogEnd).Field("fogColor", &WorldLook::fogColor);
  t.Field("xBend", &WorldLook::xBend).Field("yBend", &WorldLook::yBend);
  t.Field("xBias", &WorldLook::xBias).Field("yBias", &WorldLook::yBias);
  t.Field("skyEnabled", &WorldLook::skyEnabled).Field("skyTop", &WorldLook::skyTop);
  t.Field("skyHorizon", &WorldLook::skyHorizon).Field("skyGround", &WorldLook::skyGround);
  t.Field("skyRotation", &WorldLook::skyRotation).Field("cloudiness", &WorldLook::cloudiness);
  t.Field("sunDirection", &WorldLook::sunDirection).Field("skyTexture", &WorldLook::skyTexture);
  t.Field("lightDirection", &WorldLook::lightDirection).Field("lightColor", &WorldLook::lightColor);
  t.Field("ambientColor", &WorldLook::ambientColor)
      .Field("groundAmbientColor", &WorldLook::groundAmbientColor);
  t.Method("Apply", &WorldLook::Apply);
}

// Fog, bend and light are replaced whole from brace lists, so the order of the values must match
// the member order of those structs. The sky is set member by member, which leaves the rest of it
// as it was. Editing a field afterwards changes nothing in RenderSettings until Apply runs again.
void WorldLook::Apply() {
  RenderSettings& s = RenderSettings::Of(world());
  s.fog = {fogEnabled, fogStart, fogEnd, fogColor};
  s.bend = {xBend, yBend, xBias, yBias};
  s.sky.enabled = skyEnabled;
  s.sky.topColor = skyTop;
  s.sky.horizonColor = skyHorizon;
  s.sky.groundColor = skyGround;
  s.sky.rotation = skyRotation;
  s.sky.cloudiness = cloudiness;
  s.sky.sunDirection = sunDirection;
  s.sky.texture = skyTexture;
  s.light = {lightDirection, lightColor, ambientColor, groundAmbientColor};
}

}  // namespace tz
