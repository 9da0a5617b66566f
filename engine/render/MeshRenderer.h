// What an object looks like: a procedural mesh with a material (and, beside it in
// ParticleSystem.h, billboard particle effects). These are data components the game and the
// content set; the GL renderer draws them, and a headless run keeps them as plain data.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

// A procedural mesh drawn at the object's transform. `mesh` names the shape: "box",
// "cylinder", "sphere", "cone", "quad", "wedge" (a ramp rising along +z) or "capsule".
// The shape spans `size` (a unit shape scaled), centred on `offset` in the object's frame.
class MeshRenderer : public Component {
  TZ_COMPONENT(MeshRenderer)
 public:
  std::string mesh = "box";
  Vec3 size{1.0f};
  Vec3 offset{0.0f};
  Vec4 color{1.0f};
  // "lit" (vertex colour with simple lighting), "unlit", "transparent", "emissive", or
  // "backdrop" (far scenery: unlit, not bent by the curved world, seen through the fog, and
  // blended so it can fade).
  std::string material = "lit";
  // Optional texture asset name drawn over the colour (empty: none).
  std::string texture;
  // How the texture lies on the shape: "mesh" (the shape's own coordinates, the picture
  // stretched over each face), "box" (every face tiled by its size: one repeat per `uvTile`
  // units across and up, tops and bottoms across and along) or "facade" (the sides tiled like
  // a building's floors: the picture's lower half is the ground floor, its upper half one
  // repeated upper floor, each `uvTile.y` high; tops and bottoms untextured, a little darker
  // as roofs). Tiling follows the object's size, so moving it never slides the picture.
  std::string uvMapping = "mesh";
  Vec2 uvTile{4.0f, 4.0f};
  bool castShadow = false;  // draws a blob shadow on the ground below
  bool visible = true;
};

void RegisterRenderTypes();

}  // namespace tz

// The particle effects beside it.
#include "engine/render/ParticleSystem.h"
