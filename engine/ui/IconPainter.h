// The small painter the code-drawn icons use: shapes as inside-tests in a unit square (x right,
// y down, 0..1), painted with 4 x 4 samples per pixel for smooth edges, one over another. Shared
// by IconArt (power-ups, rewards, flags, backgrounds) and CatalogueArt (the characters' and
// boards' tiles).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Image.h"

namespace tz::icon {

inline constexpr float kPi = 3.14159265358979f;

// A shape: an inside-test in a unit square (x right, y down, 0..1) and a box that holds every
// point inside it, so that painting visits only the pixels the box covers.
struct Shape {
  std::function<bool(float, float)> inside;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator()(float x, float y) const { return inside(x, y); }
};

// A tiny painter: shapes painted with 4 x 4 samples per pixel for smooth edges, one over
// another.
class Painter {
 public:
  Painter(int w, int h) {
    pic_.width = w;
    pic_.height = h;
    pic_.rgba.assign(size_t(w) * h * 4, 0);
  }
  void Fill(const Shape& shape, uint32_t rgba) {
    float cr = ((rgba >> 24) & 255) / 255.0f, cg = ((rgba >> 16) & 255) / 255.0f,
          cb = ((rgba >> 8) & 255) / 255.0f, ca = (rgba & 255) / 255.0f;
    // Pixels whose samples may fall in the box (one pixel of slack on each side).
    auto span = [](float lo, float hi, int n, int& a, int& b) {
      a = std::clamp(static_cast<int>(std::floor(lo * n)) - 1, 0, n);
      b = std::clamp(static_cast<int>(std::ceil(hi * n)) + 1, 0, n);
    };
    int xa, xb, ya, yb;
    span(shape.x0, shape.x1, pic_.width, xa, xb);
    span(shape.y0, shape.y1, pic_.height, ya, yb);
    for (int y = ya; y < yb; ++y)
      for (int x = xa; x < xb; ++x) {
        int n = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx)
            if (shape((x + (sx + 0.5f) / 4) / pic_.width, (y + (sy + 0.5f) / 4) / pic_.height)) ++n;
        if (!n) continue;
        float a = ca * n / 16.0f;
        uint8_t* p = &pic_.rgba[(size_t(y) * pic_.width + x) * 4];
        float da = p[3] / 255.0f;
        float oa = a + da * (1 - a);
        auto mix = [&](int i, float c) {
          float d = p[i] / 255.0f;
          float o = oa > 0 ? (c * a + d * da * (1 - a)) / oa : 0;
          p[i] = static_cast<uint8_t>(std::lround(std::clamp(o, 0.0f, 1.0f) * 255));
        };
        mix(0, cr);
        mix(1, cg);
        mix(2, cb);
        p[3] = static_cast<uint8_t>(std::lround(oa * 255));
      }
  }
  Picture Take() { return std::move(pic_); }

 private:
  Picture pic_;
};

inline Shape Rect(float x0, float y0, float x1, float y1) {
  return {[=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, x0, y0, x1, y1};
}
inline Shape Circle(float cx, float cy, float r) {
  return {[=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
          cx - r, cy - r, cx + r, cy + r};
}
inline Shape Ring(float cx, float cy, float r0, float r1) {
  return {[=](float x, float y) {
            float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            return d <= r1 * r1 && d >= r0 * r0;
          },
          cx - r1, cy - r1, cx + r1, cy + r1};
}
inline Shape RoundRect(float x0, float y0, float x1, float y1, float r) {
  return {[=](float x, float y) {
            if (x < x0 || x > x1 || y < y0 || y > y1) return false;
            float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
          },
          x0, y0, x1, y1};
}
inline Shape Polygon(std::vector<Vec2> pts) {
  Vec2 lo{0.0f}, hi{0.0f};
  if (!pts.empty()) lo = hi = pts[0];
  for (Vec2 q : pts) {
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  return {[pts](float x, float y) {
            bool in = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
              if ((pts[i].y > y) != (pts[j].y > y) &&
                  x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                in = !in;
            return in;
          },
          lo.x, lo.y, hi.x, hi.y};
}
inline Shape Star(float cx, float cy, float r, float inner, int points = 5, float turn = 0) {
  std::vector<Vec2> p;
  for (int i = 0; i < points * 2; ++i) {
    float a = -kPi / 2 + turn + i * kPi / points;
    float rr = i % 2 ? r * inner : r;
    p.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  return Polygon(p);
}
inline Shape Line(Vec2 a, Vec2 b, float half) {
  Vec2 lo = glm::min(a, b) - Vec2(half), hi = glm::max(a, b) + Vec2(half);
  return {[=](float x, float y) {
            Vec2 p{x, y}, d = b - a;
            float t = std::clamp(glm::dot(p - a, d) / std::max(1e-6f, glm::dot(d, d)), 0.0f, 1.0f);
            return glm::length(p - (a + d * t)) <= half;
          },
          lo.x, lo.y, hi.x, hi.y};
}
inline Shape Union(Shape a, Shape b) {
  float x0 = std::min(a.x0, b.x0), y0 = std::min(a.y0, b.y0);
  float x1 = std::max(a.x1, b.x1), y1 = std::max(a.y1, b.y1);
  return {[a, b](float x, float y) { return a(x, y) || b(x, y); }, x0, y0, x1, y1};
}
inline Shape Minus(Shape a, Shape b) {
  float x0 = a.x0, y0 = a.y0, x1 = a.x1, y1 = a.y1;
  return {[a, b](float x, float y) { return a(x, y) && !b(x, y); }, x0, y0, x1, y1};
}

// Inside both: the part of `a` that `b` covers (a band across a round head, say).
inline Shape Intersect(Shape a, Shape b) {
  float x0 = std::max(a.x0, b.x0), y0 = std::max(a.y0, b.y0);
  float x1 = std::min(a.x1, b.x1), y1 = std::min(a.y1, b.y1);
  return {[a, b](float x, float y) { return a(x, y) && b(x, y); }, x0, y0, x1, y1};
}
// An ellipse of half-axes rx, ry.
inline Shape Ellipse(float cx, float cy, float rx, float ry) {
  return {[=](float x, float y) {
            float dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1.0f;
          },
          cx - rx, cy - ry, cx + rx, cy + ry};
}

// A drawn icon by name: its size in pixels, how to draw it, and whether it is a sliced
// background (corners kept at any size).
struct IconEntry {
  const char* name;
  int w, h;
  std::function<void(Painter&)> draw;
  bool sliced;
};

}  // namespace tz::icon
