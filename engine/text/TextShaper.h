// Shaping: a piece of text becomes positioned glyphs of the faces of a font. The text is cut
// into runs of one face, one script and one direction (HarfBuzz gives each code point its
// script; spaces, punctuation and marks join the run around them; digits inside right-to-left
// text run left to right), each run is shaped with its script, direction and the font's
// language, and the runs are put in visual order by their embedding levels (an Arabic line
// reads right to left, a number or a Latin word inside it left to right).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontLibrary.h"

namespace tz {

struct ShapedGlyph {
  const FontFace* face = nullptr;
  uint32_t glyph = 0;    // glyph index in the face (0 is the face's "missing" glyph)
  uint32_t cluster = 0;  // byte offset in the text of the characters it shows
  float x = 0, y = 0;    // pen position plus the shaper's offset, pixels, y up from the baseline
  float advance = 0;
};

struct ShapedRun {
  size_t begin = 0, end = 0;  // bytes
  const FontFace* face = nullptr;
  std::string script;  // ISO 15924 tag, e.g. "Arab", "Latn", "Hani"
  bool rtl = false;
  int level = 0;  // embedding level (odd: right to left)
};

struct ShapedLine {
  std::vector<ShapedGlyph> glyphs;  // visual order, left to right
  std::vector<ShapedRun> runs;      // visual order
  float width = 0;                  // pixels
  bool rtl = false;                 // the paragraph's direction
};

// One code point and where it starts. Bytes that are not valid UTF-8 decode to U+FFFD one
// byte at a time, so any input can be shown and measured.
struct CodePoint {
  uint32_t value;
  uint32_t offset;
  uint32_t length;
};
std::vector<CodePoint> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, uint32_t codePoint);

// True when the first letter of the text belongs to a right-to-left script.
bool StartsRightToLeft(std::string_view text);

// Shapes text[begin, end) as one line at `pixelSize` pixels per em. `paragraphRtl` is the
// direction of the paragraph the line belongs to. Line breaks inside are not handled (the
// layout splits paragraphs first).
ShapedLine ShapeLine(const FontChain& font, std::string_view text, size_t begin, size_t end,
                     float pixelSize, bool paragraphRtl);

}  // namespace tz
