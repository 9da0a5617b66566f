#include "tools/texgen/Textures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace texgen {

namespace {

struct C {
  float r, g, b, a = 1.0f;
};
C Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
C Mix(C a, C b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
C Scale(C c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Integer hash noise in 0..1: the same on every machine.
float Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}
// Smooth value noise with a period of `cell` pixels, wrapping over `size` so the texture
// tiles.
float Noise(int x, int y, int cell, int size, int seed) {
  int n = size / cell;
  int cx = x / cell, cy = y / cell;
  float fx = static_cast<float>(x % cell) / cell, fy = static_cast<float>(y % cell) / cell;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto h = [&](int i, int j) { return Hash(((i % n) + n) % n, ((j % n) + n) % n, seed); };
  float a = h(cx, cy) + (h(cx + 1, cy) - h(cx, cy)) * fx;
  float b = h(cx, cy + 1) + (h(cx + 1, cy + 1) - h(cx, cy + 1)) * fx;
  return a + (b - a) * fy;
}

class Canvas {
 public:
  explicit Canvas(int size) : n(size), px(static_cast<size_t>(size) * size, C{0, 0, 0, 1}) {}
  int n;
  std::vector<C> px;
  C& At(int x, int y) { return px[static_cast<size_t>(((y % n) + n) % n) * n + ((x % n) + n) % n]; }
  // A rectangle [x0, x1) x [y0, y1) in pixels, wrapping at the edges.
  void Rect(int x0, int y0, int x1, int y1, C c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) At(x, y) = c;
  }
  void Shade(int x0, int y0, int x1, int y1, float k) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) At(x, y) = Scale(At(x, y), k);
  }
  // Grain: every pixel times 1 +- amount.
  void Grain(float amount, int seed) {
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        At(x, y) = Scale(At(x, y), 1.0f + amount * (Hash(x, y, seed) * 2.0f - 1.0f));
  }
  Texture Done() const {
    Texture t;
    t.width = t.height = n;
    t.rgba.resize(px.size() * 4);
    for (size_t i = 0; i < px.size(); ++i) {
      const C& c = px[i];
      float v[4] = {c.r, c.g, c.b, c.a};
      for (int k = 0; k < 4; ++k)
        t.rgba[i * 4 + k] = static_cast<uint8_t>(std::clamp(v[k], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    return t;
  }
};

// A window: frame, glass with a soft sky reflection, a sill below.
void Window(Canvas& c, int x0, int y0, int w, int h, C frame, C glass, int border) {
  c.Rect(x0 - border, y0 - border, x0 + w + border, y0 + h + border, frame);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float t = static_cast<float>(y) / h;
      float streak = ((x + y) % 23 < 5) ? 0.18f : 0.0f;  // a diagonal glint
      C g = Mix(Scale(glass, 1.35f), glass, t);
      c.At(x0 + x, y0 + y) = Mix(g, C{1, 1, 1, 1}, streak * (1.0f - t));
    }
  // A mullion and a transom split it into panes.
  c.Rect(x0 + w / 2 - border / 2, y0, x0 + w / 2 + (border + 1) / 2, y0 + h, frame);
  c.Rect(x0, y0 + h / 3, x0 + w, y0 + h / 3 + std::max(1, border / 2), frame);
  c.Rect(x0 - border - 1, y0 + h + border, x0 + w + border + 1, y0 + h + border + 3,
         Scale(frame, 0.8f));
}

// The upper half of a facade (rows 0..127) is one upper floor, the lower half (128..255) the
// ground floor; the shader picks them by height.
Texture FacadeYard() {
  Canvas c(256);
  C brick = Rgb(150, 72, 52), mortar = Rgb(196, 182, 164);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      int row = y / 8, off = (row % 2) * 8;
      int bx = (x + off) / 16;
      bool joint = y % 8 == 0 || (x + off) % 16 == 0;
      float v = 0.82f + 0.3f * Hash(bx, row, 3);
      c.At(x, y) = joint ? mortar : Scale(brick, v);
    }
  c.Grain(0.06f, 4);
  // Upper floor: a tall industrial window with many panes under a brick arch.
  C frame = Rgb(70, 60, 55), glass = Rgb(70, 100, 130);
  c.Rect(64, 14, 192, 22, Rgb(120, 58, 42));  // the arch course
  Window(c, 72, 26, 112, 84, frame, glass, 4);
  for (int k = 1; k < 4; ++k) c.Rect(72 + k * 28 - 1, 26, 72 + k * 28 + 1, 110, frame);
  // Ground floor: a ribbed roller door, a stone lintel and a kerb.
  c.Rect(40, 146, 216, 154, Rgb(180, 170, 150));
  for (int y = 154; y < 248; ++y)
    for (int x = 48; x < 208; ++x) {
      float rib = (y % 6 < 2) ? 0.78f : 1.0f;
      c.At(x, y) = Scale(Rgb(150, 154, 158), rib * (0.92f + 0.1f * Hash(x / 40, y / 30, 9)));
    }
  c.Rect(40, 248, 216, 256, Rgb(95, 90, 85));
  return c.Done();
}

Texture FacadeDowntown() {
  Canvas c(256);
  C concrete = Rgb(214, 210, 200);
  c.Rect(0, 0, 256, 256, concrete);
  c.Grain(0.04f, 11);
  // Upper floor: two wide blue glass windows between piers, a band of spandrel.
  C frame = Rgb(60, 66, 78), glass = Rgb(60, 110, 170);
  Window(c, 14, 16, 100, 88, frame, glass, 3);
  Window(c, 142, 16, 100, 88, frame, glass, 3);
  c.Rect(0, 112, 256, 128, Rgb(188, 182, 170));
  // Ground floor: a shop window, a glass door, a striped awning over them.
  for (int y = 134; y < 152; ++y)
    for (int x = 0; x < 256; ++x) c.At(x, y) = (x / 16) % 2 ? Rgb(230, 70, 60) : Rgb(245, 240, 230);
  c.Shade(0, 150, 256, 152, 0.7f);
  Window(c, 16, 164, 150, 74, Rgb(40, 40, 46), Rgb(90, 120, 140), 4);
  c.Rect(184, 160, 240, 248, Rgb(40, 40, 46));
  for (int y = 164; y < 248; ++y)
    for (int x = 188; x < 236; ++x)
      c.At(x, y) = Mix(Rgb(120, 160, 180), Rgb(70, 100, 120), (y - 164) / 84.0f);
  c.Rect(226, 200, 230, 214, Rgb(220, 200, 120));  // the door's handle
  c.Rect(0, 248, 256, 256, Rgb(150, 146, 140));
  return c.Done();
}

Texture FacadeDowntownB() {
  Canvas c(256);
  c.Rect(0, 0, 256, 256, Rgb(236, 196, 140));
  c.Grain(0.05f, 21);
  C frame = Rgb(250, 248, 240), glass = Rgb(80, 120, 160);
  // Upper floor: three windows with shutters and a little balcony rail.
  for (int k = 0; k < 3; ++k) {
    int x0 = 18 + k * 82;
    c.Rect(x0 - 12, 20, x0 - 3, 100, Rgb(60, 140, 110));
    c.Rect(x0 + 51, 20, x0 + 60, 100, Rgb(60, 140, 110));
    Window(c, x0, 22, 48, 76, frame, glass, 3);
  }
  c.Rect(0, 100, 256, 104, Rgb(90, 80, 70));
  for (int x = 0; x < 256; x += 10) c.Rect(x, 84, x + 2, 100, Rgb(90, 80, 70));
  // Ground floor: a café front with a green awning and two doors.
  for (int y = 134; y < 152; ++y)
    for (int x = 0; x < 256; ++x) c.At(x, y) = (x / 20) % 2 ? Rgb(40, 130, 80) : Rgb(240, 240, 230);
  Window(c, 20, 166, 90, 70, Rgb(110, 60, 40), Rgb(110, 130, 140), 4);
  c.Rect(130, 160, 170, 248, Rgb(110, 60, 40));
  Window(c, 190, 166, 50, 70, Rgb(110, 60, 40), Rgb(110, 130, 140), 4);
  c.Rect(0, 248, 256, 256, Rgb(150, 140, 130));
  return c.Done();
}

Texture FacadeHarbour() {
  Canvas c(256);
  // Corrugated sheet: vertical ribs, a little rust near the bottom.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      float rib = 0.85f + 0.25f * std::fabs(static_cast<float>(x % 12) - 6.0f) / 6.0f;
      float rust = std::max(0.0f, (y % 128) / 128.0f - 0.6f) * Noise(x, y, 16, 256, 31);
      c.At(x, y) = Mix(Scale(Rgb(200, 205, 210), rib), Rgb(150, 90, 60), rust);
    }
  c.Grain(0.04f, 32);
  // Upper floor: a strip of small high windows and a painted band.
  for (int k = 0; k < 4; ++k)
    Window(c, 14 + k * 64, 36, 36, 26, Rgb(60, 70, 80), Rgb(70, 100, 120), 3);
  c.Rect(0, 108, 256, 118, Rgb(240, 150, 40));
  // Ground floor: a big sliding door with a cross brace and a number.
  c.Rect(30, 140, 226, 252, Rgb(70, 110, 140));
  for (int i = 0; i < 196; ++i) {
    int x = 30 + i, y = 140 + i * 112 / 196;
    c.Rect(x, y - 2, x + 2, y + 3, Rgb(50, 80, 105));
    c.Rect(x, 250 - (y - 140) - 2, x + 2, 250 - (y - 140) + 3, Rgb(50, 80, 105));
  }
  c.Rect(30, 140, 226, 146, Rgb(45, 60, 75));
  c.Rect(126, 146, 130, 252, Rgb(45, 60, 75));
  c.Rect(0, 252, 256, 256, Rgb(90, 90, 90));
  return c.Done();
}

// The track bed across one lane (5 units) and 2.5 units along: gravel ballast and two
// sleepers. A lane's centre lies at the texture's left and right edges (u = 0 and 1), where
// the sleepers are; the gap between lanes shows gravel.
Texture TrackBed() {
  Canvas c(256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      float n = Noise(x, y, 4, 256, 41) * 0.6f + Hash(x, y, 42) * 0.4f;
      c.At(x, y) = Mix(Rgb(92, 84, 76), Rgb(170, 160, 148), n);
    }
  // Sleepers: 2.6 units long (centred on the lane), 0.35 units wide, two per tile.
  for (int k = 0; k < 2; ++k) {
    int y0 = 24 + k * 128;
    for (int y = y0; y < y0 + 36; ++y)
      for (int x = -67; x < 67; ++x) {
        float grain = 0.85f + 0.15f * Noise(x + 128, y * 8, 8, 256, 43 + k);
        C wood = Scale(Rgb(110, 78, 52), grain);
        if (y == y0 || y == y0 + 35) wood = Scale(wood, 0.7f);
        c.At(x, y) = wood;
      }
  }
  return c.Done();
}

// Paving slabs (1 unit each, 4 per tile); the yellow safety strip is a part of its own.
Texture Platform() {
  Canvas c(256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      bool joint = x % 64 == 0 || y % 64 == 0;
      float v = 0.9f + 0.12f * Hash(x / 64, y / 64, 51);
      C slab = Scale(Rgb(188, 186, 180), v);
      c.At(x, y) = joint ? Rgb(120, 118, 112) : slab;
    }
  c.Grain(0.05f, 52);
  return c.Done();
}

// A palisade fence: posts and pointed pales over see-through gaps (alpha 0).
Texture Fence() {
  Canvas c(128);
  c.Rect(0, 0, 128, 128, C{0, 0, 0, 0});
  for (int k = 0; k < 8; ++k) {
    int x0 = k * 16 + 3;
    for (int y = 10; y < 128; ++y)
      for (int x = x0; x < x0 + 9; ++x) {
        int tip = 10 + std::abs(x - (x0 + 4)) * 2;
        if (y < tip) continue;
        c.At(x, y) = Scale(Rgb(60, 120, 80), 0.9f + 0.2f * (x - x0) / 9.0f);
      }
  }
  c.Rect(0, 30, 128, 38, Rgb(45, 95, 62));
  c.Rect(0, 100, 128, 108, Rgb(45, 95, 62));
  return c.Done();
}

// A wagon's side, stretched over the body (the model has its own glass windows): a bright
// line under the roof, a dark skirt stripe, panel seams and the doors with their small windows.
// The body colour comes from the mesh's colour; the picture is mostly white.
Texture Livery(bool loco) {
  Canvas c(256);
  c.Rect(0, 0, 256, 256, Rgb(245, 245, 245));
  for (int x = 0; x < 256; x += 32) c.Rect(x, 0, x + 1, 256, Rgb(215, 215, 215));
  c.Rect(0, 196, 256, 214, Rgb(60, 60, 70));  // the skirt stripe
  c.Rect(0, 22, 256, 30, Rgb(255, 210, 60));  // a bright line under the roof
  C frame = Rgb(40, 40, 48), glass = Rgb(50, 80, 110);
  std::vector<int> doors = loco ? std::vector<int>{24} : std::vector<int>{14, 210};
  for (int d : doors) {
    c.Rect(d - 2, 50, d + 34, 196, frame);
    c.Rect(d, 52, d + 32, 196, Scale(Rgb(245, 245, 245), 0.7f));
    c.Rect(d + 15, 52, d + 17, 196, frame);
    Window(c, d + 4, 70, 8, 46, frame, glass, 2);
    Window(c, d + 20, 70, 8, 46, frame, glass, 2);
  }
  c.Grain(0.02f, loco ? 61 : 62);
  return c.Done();
}

// The coin's face: a gold disc with a raised rim and a star.
Texture Coin() {
  Canvas c(128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      float dx = (x + 0.5f) / 64.0f - 1.0f, dy = (y + 0.5f) / 64.0f - 1.0f;
      float r = std::sqrt(dx * dx + dy * dy);
      C gold = Mix(Rgb(255, 226, 90), Rgb(225, 150, 20),
                   std::clamp((dx + dy) * 0.5f + 0.5f, 0.0f, 1.0f));
      if (r > 0.82f) gold = Scale(gold, 1.12f);  // the rim
      if (r > 0.76f && r < 0.82f) gold = Scale(gold, 0.75f);
      // A five-pointed star: inside when the radius is below the star's edge at that angle.
      float a = std::atan2(dy, dx) + 1.5707963f;
      float sector = std::fmod(a + 12.566371f, 1.2566371f) / 1.2566371f;  // 0..1 in a point
      float edge = 0.28f + 0.3f * std::fabs(sector - 0.5f) * -2.0f + 0.3f;
      if (r < edge) gold = Scale(Rgb(255, 240, 150), 1.0f - 0.25f * std::fabs(sector - 0.5f));
      c.At(x, y) = gold;
    }
  return c.Done();
}

const std::map<std::string, std::function<Texture()>>& Table() {
  static const std::map<std::string, std::function<Texture()>> t = {
      {"facade_yard", FacadeYard},
      {"facade_downtown", FacadeDowntown},
      {"facade_downtown_b", FacadeDowntownB},
      {"facade_harbour", FacadeHarbour},
      {"trackbed", TrackBed},
      {"platform", Platform},
      {"fence", Fence},
      {"livery_wagon", [] { return Livery(false); }},
      {"livery_loco", [] { return Livery(true); }},
      {"coin", Coin},
  };
  return t;
}

}  // namespace

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (auto& [k, _] : Table()) v.push_back(k);
    return v;
  }();
  return names;
}

bool Paint(const std::string& name, Texture& out) {
  auto it = Table().find(name);
  if (it == Table().end()) return false;
  out = it->second();
  return true;
}

}  // namespace texgen
