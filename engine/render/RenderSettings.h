// The look of the whole world, one per World: linear fog, the curved-world bend, the sky
// dome and the light. The game changes it at run time (`RenderSettings::Of(world)`); a
// scene sets its starting values with a `WorldLook` component. The renderer reads it every
// frame and writes the frame's figures back into `frame`.
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace tz {

struct FogSettings {
  bool enabled = true;
  float start = 70.0f;  // distance from the camera where the fog begins
  float end = 130.0f;   // distance where it hides everything
  Vec4 color{0.80f, 0.88f, 0.96f, 1.0f};
};

// Bends the world with its distance ahead of the camera (along world z), as runners do: a
// point d units ahead moves down by xBend * 0.001 * (d - xBias)^2 and sideways (towards +x)
// by yBend * 0.001 * (d - yBias)^2; nothing moves nearer than the bias. With xBend 1 a point
// 100 units ahead sinks 10 units. Negative values bend up or towards -x.
struct BendSettings {
  float xBend = 0.0f;  // bend about the X axis: the far track drops
  float yBend = 0.0f;  // bend about the Y axis: the far track sways sideways
  float xBias = 0.0f;  // distance ahead before the X bend starts
  float yBias = 0.0f;  // distance ahead before the Y bend starts
};

struct SkySettings {
  bool enabled = true;  // false: only the camera's clear colour behind the world
  Vec4 topColor{0.30f, 0.55f, 0.92f, 1.0f};
  Vec4 horizonColor{0.80f, 0.88f, 0.96f, 1.0f};
  Vec4 groundColor{0.55f, 0.60f, 0.66f, 1.0f};
  float rotation = 0.0f;                 // degrees about the vertical axis (the sky's "_Rotation")
  float cloudiness = 0.5f;               // 0: clear sky, 1: heavy clouds
  Vec3 sunDirection{0.3f, 0.45f, 1.0f};  // towards the sun, before the rotation
  std::string texture;  // optional panorama (longitude across, latitude down) over the colours
};

struct LightSettings {
  Vec3 direction{-0.35f, -1.0f, 0.45f};  // the way the light travels
  Vec4 color{1.0f, 0.97f, 0.92f, 1.0f};
  Vec4 ambient{0.50f, 0.53f, 0.60f, 1.0f};  // light from the sky, on faces turned up
  // Light bounced from the ground, on faces turned down (sides get the mean of the two).
  Vec4 groundAmbient{0.50f, 0.53f, 0.60f, 1.0f};
};

// What the renderer did in the last frame.
struct FrameFigures {
  int drawCalls = 0;
  int instances = 0;  // objects, shadows and particles drawn
  int triangles = 0;
  uint64_t frames = 0;
  // Pictures held by the GPU renderer (every mipmap level, UI pages and glyphs included);
  // 0 for the null renderer.
  uint64_t textureBytes = 0;
  // Steps the GPU renderer still has to prepare ahead of need (WarmUpPlan.h); 0 when done.
  int warmUpLeft = 0;
};

class RenderSettings : public System {
 public:
  static RenderSettings& Of(World& world);  // made on first use

  FogSettings fog;
  BendSettings bend;
  SkySettings sky;
  LightSettings light;
  FrameFigures frame;
};

}  // namespace tz

// The component a scene sets its starting look with.
#include "engine/render/WorldLook.h"
