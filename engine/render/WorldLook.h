// The scene's starting look: when it wakes it copies its values into RenderSettings.
#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/render/RenderSettings.h"

namespace tz {

// Holds a scene's fog, bend, sky and light values as plain fields and pushes them out through
// Apply on Awake. Most colours and directions take their defaults from the settings structs, so a
// new default there reaches this component too, while the fog distances and cloudiness are written
// out here.
class WorldLook : public Component {
  TZ_COMPONENT(WorldLook)
 public:
  bool fogEnabled = true;
  float fogStart = 70.0f, fogEnd = 130.0f;
  Vec4 fogColor = FogSettings{}.color;
  float xBend = 0.0f, yBend = 0.0f, xBias = 0.0f, yBias = 0.0f;
  bool skyEnabled = true;
  Vec4 skyTop = SkySettings{}.topColor;
  Vec4 skyHorizon = SkySettings{}.horizonColor;
  Vec4 skyGround = SkySettings{}.groundColor;
  float skyRotation = 0.0f;
  float cloudiness = 0.5f;
  Vec3 sunDirection = SkySettings{}.sunDirection;
  std::string skyTexture;
  Vec3 lightDirection = LightSettings{}.direction;
  Vec4 lightColor = LightSettings{}.color;
  Vec4 ambientColor = LightSettings{}.ambient;
  Vec4 groundAmbientColor = LightSettings{}.groundAmbient;

  void Awake() override { Apply(); }
  void Apply();
};

}  // namespace tz
