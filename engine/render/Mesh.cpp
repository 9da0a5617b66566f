#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace tz {

namespace {

constexpr float kPi = 3.14159265358979f;

class Builder {
 public:
  uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
    // A soft shade from bottom to top: the underside of a shape reads darker even unlit.
    float shade = 0.82f + 0.18f * glm::clamp(p.y + 0.5f, 0.0f, 1.0f);
    m.vertices.push_back({p, glm::normalize(n), uv, Vec4(shade, shade, shade, 1.0f)});
    return static_cast<uint32_t>(m.vertices.size() - 1);
  }
  // Winds the triangle so it faces along its vertices' normals (counter-clockwise seen
  // from that side), whatever order the generator listed its corners in.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const MeshVertex &va = m.vertices[a], &vb = m.vertices[b], &vc = m.vertices[c];
    Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, face) < 1e-14f) return;  // degenerate (a pole of a sphere)
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  // A flat rectangle centred on c, spanned by the half-edges u and v, facing n.
  void Quad(Vec3 c, Vec3 u, Vec3 v, Vec3 n) {
    uint32_t i0 = Vertex(c - u - v, n, {0, 0});
    uint32_t i1 = Vertex(c + u - v, n, {1, 0});
    uint32_t i2 = Vertex(c + u + v, n, {1, 1});
    uint32_t i3 = Vertex(c - u + v, n, {0, 1});
    Triangle(i0, i1, i2);
    Triangle(i0, i2, i3);
  }
  // Latitude-longitude rings between two polar angles: a sphere or a capsule's cap. `yScale`
  // squashes the rings vertically, `yShift` moves them.
  void Rings(int segments, int rings, float theta0, float theta1, float yScale, float yShift) {
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= rings; ++r) {
      float theta = theta0 + (theta1 - theta0) * r / rings;
      for (int s = 0; s <= segments; ++s) {
        float phi = 2.0f * kPi * s / segments;
        Vec3 d{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        Vec3 p{d.x * 0.5f, d.y * 0.5f * yScale + yShift, d.z * 0.5f};
        Vec3 n{d.x, d.y / std::max(yScale, 1e-3f), d.z};
        Vertex(p, n, {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
      }
    }
    for (int r = 0; r < rings; ++r)
      for (int s = 0; s < segments; ++s) {
        uint32_t a = first + r * (segments + 1) + s, b = a + segments + 1;
        Triangle(a, b, a + 1);
        Triangle(a + 1, b, b + 1);
      }
  }
  // The side of a cylinder or cone: radius r0 at y0, r1 at y1.
  void Side(int segments, float y0, float r0, float y1, float r1) {
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    float slope = (r0 - r1) / (y1 - y0);
    for (int s = 0; s <= segments; ++s) {
      float phi = 2.0f * kPi * s / segments;
      Vec3 d{std::cos(phi), 0.0f, std::sin(phi)};
      Vec3 n{d.x, slope, d.z};
      Vertex({d.x * r0, y0, d.z * r0}, n, {static_cast<float>(s) / segments, 0});
      Vertex({d.x * r1, y1, d.z * r1}, n, {static_cast<float>(s) / segments, 1});
    }
    for (int s = 0; s < segments; ++s) {
      uint32_t a = first + 2 * s;
      Triangle(a, a + 1, a + 2);
      Triangle(a + 1, a + 3, a + 2);
    }
  }
  void Disc(int segments, float y, float r, float ny) {
    uint32_t centre = Vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
      float phi = 2.0f * kPi * s / segments;
      Vertex({std::cos(phi) * r, y, std::sin(phi) * r}, {0, ny, 0},
             {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    for (int s = 0; s < segments; ++s) Triangle(centre, first + s, first + s + 1);
  }
  MeshData m;
};

MeshData Box() {
  Builder b;
  const Vec3 X{0.5f, 0, 0}, Y{0, 0.5f, 0}, Z{0, 0, 0.5f};
  b.Quad(X, Z, Y, {1, 0, 0});
  b.Quad(-X, Z, Y, {-1, 0, 0});
  b.Quad(Y, X, Z, {0, 1, 0});
  b.Quad(-Y, X, Z, {0, -1, 0});
  b.Quad(Z, X, Y, {0, 0, 1});
  b.Quad(-Z, X, Y, {0, 0, -1});
  return b.m;
}

MeshData Sphere(int segments = 20, int rings = 12) {
  Builder b;
  b.Rings(segments, rings, 0.0f, kPi, 1.0f, 0.0f);
  return b.m;
}

MeshData Cylinder(int segments = 20) {
  Builder b;
  b.Side(segments, -0.5f, 0.5f, 0.5f, 0.5f);
  b.Disc(segments, 0.5f, 0.5f, 1.0f);
  b.Disc(segments, -0.5f, 0.5f, -1.0f);
  return b.m;
}

MeshData Cone(int segments = 20) {
  Builder b;
  b.Side(segments, -0.5f, 0.5f, 0.5f, 0.0f);
  b.Disc(segments, -0.5f, 0.5f, -1.0f);
  return b.m;
}

// Hemispheres a quarter of the height each around a straight middle half: with a size of
// (1, 2, 1) the ends are true half spheres. `rings` per end: a quarter turn in as many steps
// as a quarter of the segments, so the ends' outline is as fine as the round side's.
MeshData Capsule(int segments = 20, int rings = 5) {
  Builder b;
  b.Rings(segments, rings, 0.0f, kPi * 0.5f, 0.5f, 0.25f);
  b.Side(segments, -0.25f, 0.5f, 0.25f, 0.5f);
  b.Rings(segments, rings, kPi * 0.5f, kPi, 0.5f, -0.25f);
  return b.m;
}

MeshData Quad() {
  Builder b;
  b.Quad({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
  return b.m;
}

// A ramp rising along +z: flat bottom, a vertical back at z = +0.5, the slope from the low
// front edge (z = -0.5, y = -0.5) up to the top of the back.
MeshData Wedge() {
  Builder b;
  const float h = 0.5f;
  b.Quad({0, -h, 0}, {h, 0, 0}, {0, 0, h}, {0, -1, 0});
  b.Quad({0, 0, h}, {h, 0, 0}, {0, h, 0}, {0, 0, 1});
  Vec3 slopeN = glm::normalize(Vec3(0, 1, -1));
  b.Quad({0, 0, 0}, {h, 0, 0}, {0, h, h}, slopeN);
  for (float sx : {-1.0f, 1.0f}) {
    Vec3 n{sx, 0, 0};
    uint32_t a = b.Vertex({sx * h, -h, -h}, n, {0, 0});
    uint32_t c = b.Vertex({sx * h, -h, h}, n, {1, 0});
    uint32_t d = b.Vertex({sx * h, h, h}, n, {1, 1});
    b.Triangle(a, c, d);
  }
  return b.m;
}

// Seen from inside: the sky is drawn around the camera.
MeshData SkyDome() {
  MeshData m = Sphere();
  for (auto& v : m.vertices) {
    v.normal = -v.normal;
    v.color = Vec4(1.0f);
  }
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    std::swap(m.indices[i + 1], m.indices[i + 2]);
  return m;
}

}  // namespace

const MeshData* FindMesh(std::string_view name) {
  static const std::map<std::string, MeshData, std::less<>> meshes = {
      {"box", Box()},
      {"sphere", Sphere()},
      {"sphere:16", Sphere(16, 8)},
      {"sphere:12", Sphere(12, 6)},
      {"sphere:8", Sphere(8, 4)},
      {"cylinder", Cylinder()},
      {"cylinder:16", Cylinder(16)},
      {"cylinder:12", Cylinder(12)},
      {"cylinder:8", Cylinder(8)},
      {"cone", Cone()},
      {"cone:16", Cone(16)},
      {"cone:12", Cone(12)},
      {"cone:8", Cone(8)},
      {"capsule", Capsule()},
      {"capsule:16", Capsule(16, 4)},
      {"capsule:12", Capsule(12, 3)},
      {"capsule:8", Capsule(8, 2)},
      {"quad", Quad()},
      {"wedge", Wedge()},
      {"skydome", SkyDome()},
  };
  auto it = meshes.find(name);
  return it == meshes.end() ? nullptr : &it->second;
}

float RoundOutlineRadius(std::string_view name, Vec3 extent) {
  const Vec3 e = glm::abs(extent);
  if (name == "sphere") return 0.5f * std::max({e.x, e.y, e.z});
  if (name == "cylinder" || name == "cone") return 0.5f * std::max(e.x, e.z);
  // The ends are half spheres squashed to a quarter of the height each.
  if (name == "capsule") return 0.5f * std::max({e.x, e.z, 0.5f * e.y});
  return 0.5f * glm::length(e);
}

std::string_view MeshForScreenSize(std::string_view name, float pixelRadius) {
  // A circle of radius R drawn as an n-gon is at most R (1 - cos(pi / n)) inside it: half a
  // pixel for R = 6.5 with 8 sides, R = 14.6 with 12 and R = 25.9 with 16.
  struct Round {
    std::string_view full, fine, mid, low;
  };
  static constexpr Round kRound[] = {
      {"sphere", "sphere:16", "sphere:12", "sphere:8"},
      {"cylinder", "cylinder:16", "cylinder:12", "cylinder:8"},
      {"cone", "cone:16", "cone:12", "cone:8"},
      {"capsule", "capsule:16", "capsule:12", "capsule:8"},
  };
  for (const Round& r : kRound)
    if (r.full == name)
      return pixelRadius < 6.0f    ? r.low
             : pixelRadius < 14.0f ? r.mid
             : pixelRadius < 25.5f ? r.fine
                                   : r.full;
  return name;
}

}  // namespace tz
