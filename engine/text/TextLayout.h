// Text layout: tagged text in a box becomes glyph quads. Paragraphs split at "\n"; lines wrap
// at spaces, and between any two Chinese or Japanese characters (never before closing
// punctuation); a word longer than the line breaks between its characters. Lines align left,
// centre or right and the block top, middle or bottom. Best fit picks the largest size
// between a minimum and a maximum at which the text fits the box.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/RichText.h"

namespace tz {

// Nine anchors, named as an editor names them (row, then column).
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextSettings {
  const FontChain* font = nullptr;
  float fontSize = 24;       // pixels per em in layout units
  float lineSpacing = 1.0f;  // times the font's line height
  Vec2 box{0.0f};            // width, height in layout units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // false: lines only end at "\n" (and may overflow)
  bool richText = true;
  bool bestFit = false;
  int minSize = 10, maxSize = 40;
  Vec4 color{1.0f};
  float rasterScale = 1.0f;  // screen pixels per layout unit: glyphs rasterise this much finer
};

struct LaidGlyph {
  Vec2 position;  // top left of the quad, layout units, y down from the box's top left
  Vec2 size;
  int page = -1;
  int px = 0, py = 0, pw = 0, ph = 0;  // rectangle in the atlas page, pixels
  uint32_t cluster = 0;                // byte offset in the plain text
  Vec4 color{1.0f};
};

struct LaidLine {
  size_t begin = 0, end = 0;  // bytes of the plain text, trailing spaces excluded
  float width = 0;
  float baseline = 0;  // y down from the box's top
  bool rtl = false;
};

struct TextLayoutResult {
  std::string plain;  // the text without its tags
  std::vector<LaidGlyph> glyphs;
  std::vector<LaidLine> lines;
  float fontSize = 0;  // the size used (best fit may change it)
  Vec2 extent{0.0f};   // width of the widest line, height of all lines
  bool fits = true;    // the lines fit the box
};

TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings);

// Break opportunities of one paragraph: offsets where a new line may start.
std::vector<size_t> LineBreakOpportunities(std::string_view paragraph);

}  // namespace tz
