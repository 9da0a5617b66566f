/*
 * Rasterises glyphs on demand and packs them into shared pages. Glyph looks in the cache first; on
 * a miss FreeType renders the bitmap, Place finds room on the newest page, growing it or opening
 * another, and the coverage is copied in. Every pixel change raises the page's version and notes
 * the changed rows. There is no locking, and the calls change shared state, including the FreeType
 * face's current size.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/text/FontFacePrivate.h"

namespace tz {

// Starts at 1, so the 0 an AtlasPage holds by default is never handed out.
uint64_t NextTextureId() {
  static uint64_t next = 1;
  return next++;
}

GlyphAtlas& GlyphAtlas::Get() {
  static GlyphAtlas atlas;
  return atlas;
}

// References returned by Glyph and page indices kept elsewhere are invalid after this; holders
// compare generation() to notice.
void GlyphAtlas::Clear() {
  glyphs_.clear();
  pages_.clear();
  ++generation_;
}

AtlasPage& GlyphAtlas::NewPage() {
  auto p = std::make_unique<AtlasPage>();
  p->image.width = p->image.height = kFirstPageSide;
  p->image.rgba.assign(size_t(kFirstPageSide) * kFirstPageSide * 4, 0);
  for (size_t i = 0; i < p->image.rgba.size(); i += 4)
    p->image.rgba[i] = p->image.rgba[i + 1] = p->image.rgba[i + 2] = 255;
  p->id = NextTextureId();
  pages_.push_back(std::move(p));
  return *pages_.back();
}

// The rows are copied one by one because the row length doubles. Existing shelves keep their
// positions and gain free room on their right.
void GlyphAtlas::Grow(AtlasPage& p) {
  int side = p.image.width * 2;
  std::vector<uint8_t> px(size_t(side) * side * 4, 0);
  for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
  for (int y = 0; y < p.image.height; ++y)
    std::memcpy(&px[size_t(y) * side * 4], &p.image.rgba[size_t(y) * p.image.width * 4],
                size_t(p.image.width) * 4);
  p.image.width = p.image.height = side;
  p.image.rgba = std::move(px);
  p.changes.NoteAll(++p.version);
}

// A shelf 20 high takes heights from 14 (14 * 4 = 56 = 20 * 3 - 4) to 20. When neither a shelf nor
// the space below fits, the page doubles and the search starts over, until the largest side is
// reached.
bool GlyphAtlas::PlaceOnPage(AtlasPage& p, int w, int h, int& x, int& y) {
  for (;;) {
    // The lowest shelf that is tall enough (but not wastefully so) and has room.
    for (auto& s : p.shelves)
      if (h <= s.height && h * 4 >= s.height * 3 - 4 && s.x + w <= p.image.width) {
        x = s.x;
        y = s.y;
        s.x += w;
        return true;
      }
    if (p.shelfY + h <= p.image.height && w <= p.image.width) {
      p.shelves.push_back({p.shelfY, h, w});
      x = 0;
      y = p.shelfY;
      p.shelfY += h;
      return true;
    }
    if (p.image.width >= kMaxPageSide) return false;
    Grow(p);
  }
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
  // Without this check an oversized glyph would open a page and grow it fully before failing.
  if (w > kMaxPageSide || h > kMaxPageSide) return false;
  if (pages_.empty()) NewPage();
  if (PlaceOnPage(*pages_.back(), w, h, x, y)) {
    page = static_cast<int>(pages_.size()) - 1;
    return true;
  }
  NewPage();
  page = static_cast<int>(pages_.size()) - 1;
  return PlaceOnPage(*pages_.back(), w, h, x, y);
}

const AtlasGlyph& GlyphAtlas::Glyph(const FontFace* face, uint32_t glyph, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  static const AtlasGlyph kNone;
  if (!face || !face->ft) return kNone;
  // The size is at most 256 and so fills bits 28 to 36, below the id at bit 40; glyph indices must
  // stay below 2^28 to keep keys distinct.
  uint64_t key = (face->id << 40) ^ (uint64_t(pixelSize) << 28) ^ glyph;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  AtlasGlyph out;
  auto* f = const_cast<FontFace*>(face);
  // The face holds one current size, so other code that sets it must update ftPixelSize too.
  if (f->ftPixelSize != pixelSize) {
    FT_Set_Pixel_Sizes(f->ft, 0, static_cast<FT_UInt>(pixelSize));
    f->ftPixelSize = pixelSize;
  }
  if (FT_Load_Glyph(f->ft, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0 &&
      FT_Render_Glyph(f->ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    FT_GlyphSlot slot = f->ft->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      int page = -1, x = 0, y = 0;
      // One pixel of empty border keeps neighbours from bleeding in under filtering.
      if (Place(w + 2, h + 2, page, x, y)) {
        AtlasPage& p = *pages_[page];
        for (int row = 0; row < h; ++row) {
          const uint8_t* src = bm.buffer + row * bm.pitch;
          // Only alpha is written, one pixel inside the reserved rectangle; the colour stays
          // white.
          uint8_t* dst = &p.image.rgba[(size_t(y + 1 + row) * p.image.width + x + 1) * 4];
          for (int col = 0; col < w; ++col) dst[col * 4 + 3] = src[col];
        }
        p.changes.Note(++p.version, y, y + h + 2);
        out = {page, x + 1, y + 1, w, h, slot->bitmap_left, slot->bitmap_top};
      } else {
        Log().error("text: glyph {} at {} px does not fit an atlas page", glyph, pixelSize);
      }
    }
  }
  // Blank and failed glyphs are stored too, with page -1, so they are not rasterised again.
  // References into the map survive later insertions.
  return glyphs_.emplace(key, out).first->second;
}

}  // namespace tz
