#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"

namespace tz {
namespace {

// Every shape the content may name: inside the unit cube, reaching its faces on each axis,
// unit normals, and for closed shapes triangles wound outwards (a positive enclosed volume
// equal to the shape's own).
TEST(Mesh, ShapesFillTheUnitCubeAndFaceOutwards) {
  const float kPi = 3.14159265f;
  struct Case {
    const char* name;
    bool closed;
    float volume;  // of the ideal shape; facets make the mesh a little smaller
    float tolerance;
  } cases[] = {
      {"box", true, 1.0f, 1e-4f},
      {"sphere", true, kPi / 6.0f, 0.05f},
      {"cylinder", true, kPi / 4.0f, 0.03f},
      {"cone", true, kPi / 12.0f, 0.03f},
      // Two squashed half spheres (a quarter of the height each) and a cylinder of half height.
      {"capsule", true, kPi / 4.0f * 0.5f + kPi / 6.0f * 0.5f, 0.05f},
      {"wedge", true, 0.5f, 1e-4f},
      // The coarser versions of the round shapes lose more volume to their facets.
      {"sphere:16", true, kPi / 6.0f, 0.07f},
      {"sphere:12", true, kPi / 6.0f, 0.1f},
      {"sphere:8", true, kPi / 6.0f, 0.2f},
      {"cylinder:16", true, kPi / 4.0f, 0.04f},
      {"cylinder:12", true, kPi / 4.0f, 0.05f},
      {"cylinder:8", true, kPi / 4.0f, 0.1f},
      {"cone:16", true, kPi / 12.0f, 0.04f},
      {"cone:12", true, kPi / 12.0f, 0.05f},
      {"cone:8", true, kPi / 12.0f, 0.1f},
      {"capsule:16", true, kPi / 4.0f * 0.5f + kPi / 6.0f * 0.5f, 0.07f},
      {"capsule:12", true, kPi / 4.0f * 0.5f + kPi / 6.0f * 0.5f, 0.1f},
      {"capsule:8", true, kPi / 4.0f * 0.5f + kPi / 6.0f * 0.5f, 0.2f},
      {"quad", false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshData* m = FindMesh(c.name);
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(m->indices.empty());
    ASSERT_EQ(m->indices.size() % 3, 0u);
    Vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m->vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (int a = 0; a < (c.closed ? 3 : 2); ++a) {
      EXPECT_NEAR(hi[a], 0.5f, 1e-4f) << "axis " << a;
      if (c.closed) {
        EXPECT_NEAR(lo[a], -0.5f, 1e-4f) << "axis " << a;
      }
    }
    double volume = 0;
    for (size_t i = 0; i < m->indices.size(); i += 3) {
      uint32_t ia = m->indices[i], ib = m->indices[i + 1], ic = m->indices[i + 2];
      ASSERT_LT(std::max({ia, ib, ic}), m->vertices.size());
      Vec3 a = m->vertices[ia].position, b = m->vertices[ib].position, d = m->vertices[ic].position;
      volume += glm::dot(a, glm::cross(b, d)) / 6.0;
      // Each triangle faces the way its corners' normals point.
      Vec3 face = glm::cross(b - a, d - a);
      Vec3 n = m->vertices[ia].normal + m->vertices[ib].normal + m->vertices[ic].normal;
      EXPECT_GT(glm::dot(face, n), 0.0f);
    }
    if (c.closed) {
      EXPECT_GT(volume, 0.0) << "wound inwards";
      EXPECT_NEAR(volume, c.volume, c.tolerance);
    }
  }
}

TEST(Mesh, TheQuadFacesMinusZAndUnknownNamesHaveNoMesh) {
  const MeshData* q = FindMesh("quad");
  ASSERT_NE(q, nullptr);
  for (const MeshVertex& v : q->vertices) {
    EXPECT_EQ(v.position.z, 0.0f);
    EXPECT_EQ(v.normal, Vec3(0, 0, -1));
  }
  EXPECT_EQ(FindMesh("torus"), nullptr);
  EXPECT_EQ(FindMesh(""), nullptr);
  // Built once: the same data every time.
  EXPECT_EQ(FindMesh("box"), FindMesh("box"));
  // The sky is seen from inside.
  const MeshData* sky = FindMesh("skydome");
  ASSERT_NE(sky, nullptr);
  double volume = 0;
  for (size_t i = 0; i < sky->indices.size(); i += 3)
    volume += glm::dot(sky->vertices[sky->indices[i]].position,
                       glm::cross(sky->vertices[sky->indices[i + 1]].position,
                                  sky->vertices[sky->indices[i + 2]].position));
  EXPECT_LT(volume, 0.0);
}

// Each coarser version keeps its outline within half a pixel of a true circle at the largest
// screen size it is used for, and shapes without coarser versions come back unchanged.
TEST(Mesh, CoarserRoundShapesStayWithinHalfAPixelOfTheirOutline) {
  const float kPi = 3.14159265f;
  for (const char* name : {"sphere", "cylinder", "cone", "capsule"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(MeshForScreenSize(name, 100.0f), name);
    EXPECT_EQ(MeshForScreenSize(name, 25.5f), name);
    EXPECT_EQ(MeshForScreenSize(name, 25.4f), std::string(name) + ":16");
    EXPECT_EQ(MeshForScreenSize(name, 14.0f), std::string(name) + ":16");
    EXPECT_EQ(MeshForScreenSize(name, 13.9f), std::string(name) + ":12");
    EXPECT_EQ(MeshForScreenSize(name, 5.9f), std::string(name) + ":8");
    for (auto [sides, radius] : {std::pair{16, 25.5f}, std::pair{12, 14.0f}, std::pair{8, 6.0f}}) {
      const std::string coarse = std::string(name) + ":" + std::to_string(sides);
      ASSERT_NE(FindMesh(coarse), nullptr) << coarse;
      EXPECT_LE(radius * (1.0f - std::cos(kPi / sides)), 0.5f);
    }
  }
  EXPECT_EQ(MeshForScreenSize("box", 1.0f), "box");
  EXPECT_EQ(MeshForScreenSize("torus", 1.0f), "torus");
}

// The size on screen that picks the detail is the round outline's own radius: a thin pole's
// cross-section, not the length of the pole; a capsule's ends where they are the wider part.
TEST(Mesh, TheRoundOutlineIsTheCircleTheSidesFollow) {
  EXPECT_FLOAT_EQ(RoundOutlineRadius("sphere", {1, 3, 2}), 1.5f);
  EXPECT_FLOAT_EQ(RoundOutlineRadius("cylinder", {0.2f, 6, 0.4f}), 0.2f);
  EXPECT_FLOAT_EQ(RoundOutlineRadius("cone", {2, 0.5f, 1}), 1.0f);
  EXPECT_FLOAT_EQ(RoundOutlineRadius("capsule", {0.3f, 2, 0.3f}), 0.5f);
  EXPECT_FLOAT_EQ(RoundOutlineRadius("capsule", {1, 1, 0.5f}), 0.5f);
  EXPECT_FLOAT_EQ(RoundOutlineRadius("box", {2, 0, 0}), 1.0f);
}

}  // namespace
}  // namespace tz
