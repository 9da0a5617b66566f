/*
 * Reads the UI draw list quad by quad to learn what its plain rectangles do to the world behind
 * them. FindUiCover marks grid cells under nearly opaque ones and boxes in what stays open, while
 * FindUiDim stops at the first fainter one over the whole screen. Both rely on QuadRect and pass
 * over batches whose vertices run past the list's end. With equal thresholds no quad counts for
 * both, since one asks for an alpha at or above the limit and the other for one below it.
 */
#include "engine/render/UiCover.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tz {

namespace {

// A grid lets several panels add up to one cover. A screen of 800 by 600 takes 100 by 75 cells.
constexpr float kCell = 8.0f;  // reference pixels a side of the grid the covers are marked on

// The quad of six vertices from `first` as a rectangle (lo, hi), or false when its corners are
// not those of an axis-aligned rectangle (a turned or bent quad).
bool QuadRect(const std::vector<UiVertex>& v, size_t first, Vec2* lo, Vec2* hi, float* alpha) {
  *lo = *hi = v[first].position;
  *alpha = v[first].color.w;
  for (size_t k = 1; k < 6; ++k) {
    *lo = glm::min(*lo, v[first + k].position);
    *hi = glm::max(*hi, v[first + k].position);
    *alpha = std::min(*alpha, v[first + k].color.w);
  }
  // Exact comparison works here because lo and hi are copies of these same coordinates.
  for (size_t k = 0; k < 6; ++k) {
    const Vec2 p = v[first + k].position;
    if ((p.x != lo->x && p.x != hi->x) || (p.y != lo->y && p.y != hi->y)) return false;
  }
  return hi->x > lo->x && hi->y > lo->y;
}

}  // namespace

// When no cell is covered the result keeps `open` at zero size, just as for a fully covered
// screen, so `covered` has to be read before `open`.
UiCover FindUiCover(const UiDrawList& ui, const std::function<bool(const UiTexture&, Vec4*)>& plain,
                    float minAlpha) {
  UiCover out;
  const Vec2 size = glm::max(ui.referenceSize, Vec2(1.0f));
  const int cols = static_cast<int>(std::ceil(size.x / kCell));
  const int rows = static_cast<int>(std::ceil(size.y / kCell));
  std::vector<bool> covered(static_cast<size_t>(cols) * rows, false);
  bool any = false;
  for (const UiBatch& b : ui.batches) {
    if (b.firstVertex + static_cast<size_t>(b.vertexCount) > ui.vertices.size()) continue;
    Vec4 texel(1.0f);  // a batch without a picture is drawn with plain white
    if (b.texture.image && !plain(b.texture, &texel)) continue;
    if (texel.w < minAlpha) continue;
    for (size_t q = b.firstVertex; q + 6 <= b.firstVertex + static_cast<size_t>(b.vertexCount);
         q += 6) {
      Vec2 lo, hi;
      float alpha = 0.0f;
      if (!QuadRect(ui.vertices, q, &lo, &hi, &alpha) || alpha * texel.w < minAlpha) continue;
      // A quad wholly outside its clip ends with hi below lo, and the loops below then mark
      // nothing.
      lo = glm::max(lo, Vec2(b.clip.x, b.clip.y));
      hi = glm::min(hi, Vec2(b.clip.x + b.clip.z, b.clip.y + b.clip.w));
      // The cells wholly inside; the screen's last row and column end at its edge.
      const int c0 = static_cast<int>(std::ceil(lo.x / kCell));
      const int r0 = static_cast<int>(std::ceil(lo.y / kCell));
      // Edges round inwards so that a partly covered cell stays open: a panel from x = 10 to 50
      // marks columns 2 to 5, which is 16 to 48. On a screen 100 wide, rounding down would leave
      // the partial 13th column open for good.
      const int c1 = hi.x >= size.x ? cols : static_cast<int>(std::floor(hi.x / kCell));
      const int r1 = hi.y >= size.y ? rows : static_cast<int>(std::floor(hi.y / kCell));
      for (int r = std::max(r0, 0); r < std::min(r1, rows); ++r)
        for (int c = std::max(c0, 0); c < std::min(c1, cols); ++c) {
          covered[static_cast<size_t>(r) * cols + c] = true;
          any = true;
        }
    }
  }
  if (!any) return out;
  // maxC stays -1 when no open cell is found, which leaves `open` at zero size.
  int minC = cols, minR = rows, maxC = -1, maxR = -1;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (!covered[static_cast<size_t>(r) * cols + c]) {
        minC = std::min(minC, c);
        maxC = std::max(maxC, c);
        minR = std::min(minR, r);
        maxR = std::max(maxR, r);
      }
  if (maxC >= 0) {
    const float x0 = minC * kCell, y0 = minR * kCell;
    const float x1 = std::min((maxC + 1) * kCell, size.x),
                y1 = std::min((maxR + 1) * kCell, size.y);
    out.open = Vec4(x0, y0, x1 - x0, y1 - y0);
  }
  // At 800 by 600 an open box of 800 by 448 passes, and one of 800 by 456 does not.
  out.covered = out.open.z * out.open.w <= 0.75f * size.x * size.y;
  return out;
}

UiDim FindUiDim(const UiDrawList& ui, const std::function<bool(const UiTexture&, Vec4*)>& plain,
                float maxAlpha) {
  UiDim out;
  const Vec2 size = glm::max(ui.referenceSize, Vec2(1.0f));
  for (size_t bi = 0; bi < ui.batches.size(); ++bi) {
    const UiBatch& b = ui.batches[bi];
    if (b.firstVertex + static_cast<size_t>(b.vertexCount) > ui.vertices.size()) continue;
    // A clip that cuts off any part of the screen rules out the whole batch.
    if (b.clip.x > 0.0f || b.clip.y > 0.0f || b.clip.x + b.clip.z < size.x ||
        b.clip.y + b.clip.w < size.y)
      continue;
    Vec4 texel(1.0f);
    if (b.texture.image && !plain(b.texture, &texel)) continue;
    for (size_t q = b.firstVertex; q + 6 <= b.firstVertex + static_cast<size_t>(b.vertexCount);
         q += 6) {
      Vec2 lo, hi;
      float alpha = 0.0f;
      if (!QuadRect(ui.vertices, q, &lo, &hi, &alpha)) continue;
      if (lo.x > 0.0f || lo.y > 0.0f || hi.x < size.x || hi.y < size.y) continue;
      bool even = true;
      for (size_t k = 1; k < 6 && even; ++k)
        even = ui.vertices[q + k].color == ui.vertices[q].color;
      const Vec4 colour = ui.vertices[q].color * texel;
      // Uneven corners would make a gradient, which a single colour and share cannot stand for.
      if (!even || colour.w <= 0.0f || colour.w >= maxAlpha) continue;
      out.found = true;
      out.batch = bi;
      out.vertex = static_cast<uint32_t>(q);
      out.colour = colour;
      return out;
    }
  }
  return out;
}

}  // namespace tz
