/*
 * Turns a sprite, a colour and a rectangle into textured quads. Populate chooses by imageType: a
 * cut or swept part of the picture for Filled, up to nine patches for Sliced, and otherwise one
 * plain quad, which also serves a sliced image with no sprite or no border. Positions grow upwards
 * while v grows downwards, so uv holds left, top, right, bottom, and each path pairs the
 * rectangle's bottom with uv.w.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace tz {

TZ_REFLECT(Image) {
  t.Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("fillAmount", &Image::fillAmount);
  t.Field("imageType", &Image::imageType)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("raycastTarget", static_cast<bool Image::*>(&Image::raycastTarget));
}

namespace {

// The point of a [0,1] square's edge in the direction of `angle` (radians) from its centre.
Vec2 SquareEdge(float angle) {
  Vec2 d{std::cos(angle), std::sin(angle)};
  // Dividing by the larger component stretches the direction until it meets the edge: 45 degrees
  // gives (1, 1) and 0 degrees gives (1, 0.5).
  float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
  return Vec2(0.5f) + d * t;
}

// Fans triangles out from the centre to the edge points of the sweep. Half a fill clockwise from
// the bottom turns 180 degrees and passes corners after 45 and 135, so four edge points make three
// triangles.
void AddRadial(UiMesh& mesh, UiTexture tex, Vec2 min, Vec2 max, Vec4 uv, Vec4 color, float fill,
               int origin, bool clockwise) {
  constexpr float kPi = 3.14159265358979f;
  const float starts[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};  // bottom, right, top, left
  float a0 = starts[std::clamp(origin, 0, 3)];
  float sweep = fill * 2 * kPi * (clockwise ? -1.0f : 1.0f);
  // Edge points along the sweep: its two ends and the square's corners in between.
  std::vector<Vec2> pts{SquareEdge(a0)};
  for (int k = 0; k < 8; ++k) {
    // Corners lie at 45 + 90 k degrees; walk them in the sweep's direction.
    float step = clockwise ? -1.0f : 1.0f;
    // Adding 8 pi keeps the argument of fmod positive for either direction, so rel0 is the angle
    // to the first corner ahead.
    float rel0 = std::fmod((kPi / 4 - a0) * step + 8 * kPi, kPi / 2);
    float rel = rel0 + k * kPi / 2;  // angle travelled to reach the k-th corner
    // A corner that coincides with either end of the sweep is left out, as it would only add an
    // empty triangle.
    if (rel <= 1e-5f) continue;
    if (rel >= std::fabs(sweep) - 1e-5f) break;
    pts.push_back(SquareEdge(a0 + step * rel));
  }
  pts.push_back(SquareEdge(a0 + sweep));
  auto place = [&](Vec2 n) { return min + n * (max - min); };
  auto uvAt = [&](Vec2 n) { return Vec2(uv.x + n.x * (uv.z - uv.x), uv.w + n.y * (uv.y - uv.w)); };
  Vec2 c{0.5f};
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    UiQuad q;
    q.texture = tex;
    // Repeating the last point makes the four-cornered quad a triangle.
    Vec2 n[4] = {c, pts[i], pts[i + 1], pts[i + 1]};
    for (int k = 0; k < 4; ++k) q.v[k] = {place(n[k]), uvAt(n[k]), color};
    mesh.quads.push_back(q);
  }
}

}  // namespace

void Image::Populate(UiMesh& mesh, Vec2 min, Vec2 max, float) {
  Vec4 c = color * tint;
  UiTexture tex = sprite ? sprite->texture() : UiTexture{};
  Vec4 uv = sprite ? sprite->uv() : Vec4(0, 0, 1, 1);
  if (imageType == ImageType::Filled) {
    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    // Written as a negation so that a NaN, which clamp lets through, also draws nothing.
    if (!(f > 0.0f)) return;
    if (f >= 1.0f) {
      mesh.Add(tex, min, max, uv, c);
      return;
    }
    if (fillMethod == FillMethod::Radial360) {
      AddRadial(mesh, tex, min, max, uv, c, f, fillOrigin, fillClockwise);
      return;
    }
    Vec2 a = min, b = max;
    Vec4 u = uv;
    if (fillMethod == FillMethod::Horizontal) {
      // Rectangle and uv are cut by the same share, so the picture is uncovered and not squeezed.
      // At 0.25 of a 200 wide image, origin 1 shows the last 50 units with the last quarter of u.
      float w = (max.x - min.x) * f, du = (uv.z - uv.x) * f;
      if (fillOrigin == 1)
        a.x = max.x - w, u.x = uv.z - du;
      else
        b.x = min.x + w, u.z = uv.x + du;
    } else {
      float h = (max.y - min.y) * f, dv = (uv.w - uv.y) * f;  // v grows downwards
      if (fillOrigin == 1)
        a.y = max.y - h, u.w = uv.y + dv;
      else
        b.y = min.y + h, u.y = uv.w - dv;
    }
    mesh.Add(tex, a, b, u, c);
    return;
  }
  if (imageType == ImageType::Sliced && sprite && sprite->border != Vec4(0.0f)) {
    Vec2 px = sprite->size();
    Vec4 bd = sprite->border;  // left, bottom, right, top
    // Borders shrink together when the rectangle is smaller than they are.
    float sx = std::min(1.0f, (max.x - min.x) / std::max(1e-3f, bd.x + bd.z));
    float sy = std::min(1.0f, (max.y - min.y) / std::max(1e-3f, bd.y + bd.w));
    // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, which leaves no middle;
    // such empty patches are skipped below.
    float xs[4] = {min.x, min.x + bd.x * sx, max.x - bd.z * sx, max.x};
    float ys[4] = {min.y, min.y + bd.y * sy, max.y - bd.w * sy, max.y};
    float us[4] = {uv.x, uv.x + bd.x / px.x * (uv.z - uv.x), uv.z - bd.z / px.x * (uv.z - uv.x),
                   uv.z};
    float vs[4] = {uv.w, uv.w - bd.y / px.y * (uv.w - uv.y), uv.y + bd.w / px.y * (uv.w - uv.y),
                   uv.y};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
          mesh.Add(tex, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]},
                   {us[i], vs[j + 1], us[i + 1], vs[j]}, c);
    return;
  }
  mesh.Add(tex, min, max, uv, c);
}

}  // namespace tz
