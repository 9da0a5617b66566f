// Glyph atlases: rasterised glyphs (FreeType, light hinting, 8-bit coverage) packed on
// shelves into CPU pictures. A page starts small and doubles (its pixels are copied, so
// glyph rectangles stay put) up to kMaxPageSide; then a new page opens. Pixels are white with
// the coverage in alpha, so a vertex colour tints them. Each page's version grows whenever
// its pixels change, which tells the renderer to upload it again; `changes` says which rows
// each version changed (a new glyph's), so the renderer sends only those.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/platform/Image.h"
#include "engine/platform/PictureChanges.h"
#include "engine/text/FontLibrary.h"

namespace tz {

struct AtlasPage {
  Picture image;
  uint64_t id = 0;  // process-unique texture identity
  uint32_t version = 1;
  PictureChanges changes;
  int shelfY = 0;  // bottom of the last shelf
  struct Shelf {
    int y, height, x;
  };
  std::vector<Shelf> shelves;
};

struct AtlasGlyph {
  int page = -1;     // -1: nothing to draw (a space, a blank glyph)
  int x = 0, y = 0;  // rectangle in the page, pixels from the top left
  int width = 0, height = 0;
  int left = 0, top = 0;  // bitmap offset from the pen: right, and up from the baseline
};

class GlyphAtlas {
 public:
  static constexpr int kFirstPageSide = 256;
  static constexpr int kMaxPageSide = 2048;
  static constexpr int kMaxPixelSize = 256;  // larger requests rasterise at this size

  static GlyphAtlas& Get();  // the process's atlas, shared by every text

  // The glyph at `pixelSize` pixels per em, rasterised on first use.
  const AtlasGlyph& Glyph(const FontFace* face, uint32_t glyph, int pixelSize);
  const std::vector<std::unique_ptr<AtlasPage>>& pages() const { return pages_; }
  size_t glyphCount() const { return glyphs_.size(); }
  // Forgets every glyph and page (tests; a language change that wants the memory back).
  void Clear();
  // Grows at every Clear, so cached layouts know their glyph rectangles are gone.
  uint64_t generation() const { return generation_; }

 private:
  bool Place(int w, int h, int& page, int& x, int& y);
  bool PlaceOnPage(AtlasPage& p, int w, int h, int& x, int& y);
  void Grow(AtlasPage& p);
  AtlasPage& NewPage();

  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  std::vector<std::unique_ptr<AtlasPage>> pages_;
  uint64_t generation_ = 0;
};

// Texture identities for every CPU picture the UI draws (atlas pages, sprites): unique
// within the process.
uint64_t NextTextureId();

}  // namespace tz
