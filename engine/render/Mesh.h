// Procedural meshes: the unit shapes MeshRenderer names, built once on the CPU and cached.
// Every shape spans -0.5..0.5 on each axis (a unit box, a sphere of diameter 1...) so a
// MeshRenderer's `size` scales it to the wanted extent. Triangles wind counter-clockwise seen
// from outside; each vertex carries a normal, texture coordinates and a colour (a soft
// top-to-bottom shade, so unlit shapes still read as solid).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace tz {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Vec4 color;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

// Names: "box", "cylinder", "sphere", "cone", "quad" (the XY plane, facing -z), "wedge" (a
// ramp rising along +z), "capsule", the coarser versions of the round ones (below), and the
// renderer's own "skydome" (a sphere seen from inside). Null for an unknown name. The data
// lives for the whole process.
const MeshData* FindMesh(std::string_view name);

// The version of shape `name` to draw when its outline spans `pixelRadius` pixels from its
// centre: the round shapes (sphere, cylinder, cone, capsule; 20 sides) have coarser versions
// of 16, 12 and 8 sides, named "sphere:16", "sphere:12", "sphere:8" and so on, used while the
// outline stays within half a pixel of the full shape's. Other names come back as they are.
std::string_view MeshForScreenSize(std::string_view name, float pixelRadius);

// The radius of the round outline shape `name` has when stretched to `extent` (its size in
// world units along its own axes): the largest circle its sides or ends follow (a sphere's
// largest axis, a cylinder's or cone's cross-section, a capsule's cross-section or its ends).
// Other shapes: half the diagonal.
float RoundOutlineRadius(std::string_view name, Vec3 extent);

}  // namespace tz
