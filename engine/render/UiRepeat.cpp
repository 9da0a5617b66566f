/*
 * Keeps a copy of the last list that differed and holds each new one against it. Same goes from
 * sizes to batches to vertex bytes, and only a difference makes it copy the list and measure its
 * area again through Screens. A repeated list leaves the state untouched, so screens() still
 * answers for it.
 */
#include "engine/render/UiRepeat.h"

#include <algorithm>
#include <cstring>

namespace tz {

namespace {

bool SameBatch(const UiBatch& a, const UiBatch& b) {
  return a.texture.image == b.texture.image && a.texture.id == b.texture.id &&
         a.texture.version == b.texture.version && a.texture.changes == b.texture.changes &&
         a.clip == b.clip && a.firstVertex == b.firstVertex && a.vertexCount == b.vertexCount;
}

// The pixels the list's quads cover, each quad's bounds clipped to its batch, in screens.
float Screens(const UiDrawList& ui, size_t skip) {
  double area = 0.0;
  for (const UiBatch& b : ui.batches) {
    const size_t end = std::min(ui.vertices.size(), b.firstVertex + size_t{b.vertexCount});
    for (size_t q = b.firstVertex; q + 6 <= end; q += 6) {
      // Overlaps count each time: two layers over the whole screen give 2.0.
      if (q == skip) continue;
      Vec2 lo = ui.vertices[q].position, hi = lo;
      for (size_t k = 1; k < 6; ++k) {
        lo = glm::min(lo, ui.vertices[q + k].position);
        hi = glm::max(hi, ui.vertices[q + k].position);
      }
      lo = glm::max(lo, Vec2(b.clip.x, b.clip.y));
      hi = glm::min(hi, Vec2(b.clip.x + b.clip.z, b.clip.y + b.clip.w));
      // Each side is floored at zero on its own, since two negative sides would multiply to a
      // positive area.
      area += std::max(0.0f, hi.x - lo.x) * std::max(0.0f, hi.y - lo.y);
    }
  }
  const Vec2 size = glm::max(ui.referenceSize, Vec2(1.0f));
  return static_cast<float>(area / (static_cast<double>(size.x) * size.y));
}

}  // namespace

bool UiRepeat::Same(const UiDrawList& ui, size_t skip) {
  // The size checks must come first, because std::equal and memcmp would otherwise read past the
  // end of a shorter last list.
  bool same = any_ && ui.referenceSize == last_.referenceSize &&
              ui.vertices.size() == last_.vertices.size() &&
              ui.batches.size() == last_.batches.size() &&
              std::equal(ui.batches.begin(), ui.batches.end(), last_.batches.begin(), SameBatch);
  // Compared as bytes: a vertex is floats only, and one moved by any amount differs.
  same = same && (ui.vertices.empty() || std::memcmp(ui.vertices.data(), last_.vertices.data(),
                                                     ui.vertices.size() * sizeof(UiVertex)) == 0);
  if (same) return true;
  last_.referenceSize = ui.referenceSize;
  last_.vertices = ui.vertices;
  last_.batches = ui.batches;
  any_ = true;
  screens_ = Screens(ui, skip);
  return false;
}

}  // namespace tz
