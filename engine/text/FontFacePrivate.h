// Inside engine/text only: what an opened face holds (FreeType for rasterising, HarfBuzz for
// shaping). Never included by other modules, so no third-party type leaks out.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include <memory>
#include <string>

#include "engine/core/ContentReader.h"

namespace tz {

class FontFace {
 public:
  std::string file;
  // The file, read in the parts FreeType asks for (its stream reads `reader`); HarfBuzz gets
  // each table it uses through FreeType. A font collection of twenty megabytes is never read
  // whole: a face needs its directory, a few tables and the glyphs it draws.
  std::unique_ptr<ContentReader> reader;
  FT_StreamRec stream{};
  int index = 0;
  std::string family;
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;  // scale = units per em: shaping happens in font units
  int unitsPerEm = 1000;
  int ascender = 0, descender = 0, lineGap = 0;
  int ftPixelSize = 0;  // the size FT_Set_Pixel_Sizes was last called with
  uint64_t id = 0;      // process-unique, keys the glyph cache
};

FT_Library SharedFreeType();

}  // namespace tz
