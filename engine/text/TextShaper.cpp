/*
 * Converts between UTF-8 and code points and shapes one line of text with HarfBuzz. ShapeLine
 * decodes the range, groups code points into runs of one face, script and direction, orders the
 * runs visually, then shapes them one after another along a shared pen. Runs and glyph clusters
 * hold byte offsets into the whole text passed in, not into the line, so callers can map glyphs
 * back to their source.
 */
#include "engine/text/TextShaper.h"

#include <algorithm>

#include "engine/text/FontFacePrivate.h"

namespace tz {

// Each result covers at least one byte and the lengths add up to the input size, so offsets can be
// used to slice the original text.
std::vector<CodePoint> DecodeUtf8(std::string_view s) {
  std::vector<CodePoint> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xfffd;
    uint32_t len = 1;
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a character.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra == 0) {
      cp = b;
    } else if (extra > 0 && i + static_cast<size_t>(extra) < s.size()) {
      // Keeps the lead byte's payload bits: 0x1f, 0x0f or 0x07 for one, two or three extra bytes.
      // For c3 a9, v starts at 3 and becomes 3 << 6 | 0x29 = 0xe9.
      uint32_t v = b & (0x3f >> extra);
      bool ok = true;
      for (int k = 1; ok && k <= extra; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 2)
          ok = false;
        else
          v = (v << 6) | (c & 0x3f);
      }
      static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
      // Rejects overlong forms, surrogates and values past Unicode's end. c0 80 decodes to 0,
      // below the minimum 0x80, so both bytes become U+FFFD.
      if (ok && v >= kMin[extra] && v <= 0x10ffff && !(v >= 0xd800 && v <= 0xdfff)) {
        cp = v;
        len = static_cast<uint32_t>(extra + 1);
      }
    }
    out.push_back({cp, static_cast<uint32_t>(i), len});
    i += len;
  }
  return out;
}

// Expects a valid code point, as the value is not checked. 0xe9 takes the two-byte branch and
// gives c3 a9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  } else {
    out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  }
}

namespace {

hb_script_t ScriptOf(uint32_t cp) { return hb_unicode_script(hb_unicode_funcs_get_default(), cp); }

// Characters of these scripts have no direction of their own and take a script from their
// surroundings.
bool Neutral(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

bool IsRtlScript(hb_script_t s) {
  return hb_script_get_horizontal_direction(s) == HB_DIRECTION_RTL;
}

bool IsDigit(uint32_t cp) {
  return (cp >= '0' && cp <= '9') || (cp >= 0x660 && cp <= 0x669) || (cp >= 0x6f0 && cp <= 0x6f9);
}

bool IsMark(uint32_t cp) {
  auto cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), cp);
  return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

std::string ScriptTag(hb_script_t s) {
  // HarfBuzz writes four characters without a terminator; the fifth, zeroed byte ends the string.
  char tag[5] = {};
  hb_tag_to_string(hb_script_to_iso15924_tag(s), tag);
  return tag;
}

struct PendingRun {
  size_t begin, end;
  const FontFace* face;
  hb_script_t script;
  bool rtl;
  bool number;
};

}  // namespace

// Skips neutral characters until a script decides; text with none that does counts as left to
// right.
bool StartsRightToLeft(std::string_view text) {
  for (const CodePoint& c : DecodeUtf8(text)) {
    hb_script_t s = ScriptOf(c.value);
    if (!Neutral(s)) return IsRtlScript(s);
  }
  return false;
}

ShapedLine ShapeLine(const FontChain& font, std::string_view text, size_t begin, size_t end,
                     float pixelSize, bool paragraphRtl) {
  ShapedLine line;
  line.rtl = paragraphRtl;
  // An empty or out-of-range request, or an empty font, gives no glyphs and zero width but still
  // reports the direction.
  if (font.empty() || begin >= end || end > text.size()) return line;
  std::vector<CodePoint> cps = DecodeUtf8(text.substr(begin, end - begin));

  // 1. Runs in logical order.
  std::vector<PendingRun> runs;
  // Script of the text so far; neutrals at the start take the first strong script after them.
  hb_script_t firstStrong = HB_SCRIPT_COMMON;
  for (const CodePoint& c : cps) {
    hb_script_t s = ScriptOf(c.value);
    if (!Neutral(s)) {
      firstStrong = s;
      break;
    }
  }
  // A line of neutrals only follows the paragraph, with Arabic or Latin standing for its
  // direction.
  if (Neutral(firstStrong)) firstStrong = paragraphRtl ? HB_SCRIPT_ARABIC : HB_SCRIPT_LATIN;
  for (size_t i = 0; i < cps.size(); ++i) {
    const CodePoint& c = cps[i];
    // Decoded offsets are relative to the line, so `begin` is added to index the whole text.
    size_t at = begin + c.offset;
    hb_script_t s = ScriptOf(c.value);
    PendingRun* cur = runs.empty() ? nullptr : &runs.back();
    bool number = IsDigit(c.value);
    hb_script_t script = Neutral(s) ? (cur ? cur->script : firstStrong) : s;
    const FontFace* joinFace = nullptr;  // the face of the text the neutral joins, if it moves
    if (Neutral(s) && !number && cur) {
      // A space or punctuation between text of the two directions takes the paragraph's
      // ("SL في" in Arabic keeps its space between the two words, not at the line's end).
      hb_script_t next = HB_SCRIPT_COMMON;
      size_t k = i + 1;
      for (; k < cps.size(); ++k) {
        // A digit ends the search with no strong script found, so the neutral stays with the run
        // before it.
        if (IsDigit(cps[k].value)) break;
        next = ScriptOf(cps[k].value);
        if (!Neutral(next)) break;
      }
      // Moves the neutral only if the next script differs in direction from the current run and
      // agrees with the paragraph; `k` then indexes a real code point.
      if (!Neutral(next) && IsRtlScript(next) != IsRtlScript(cur->script) &&
          IsRtlScript(next) == paragraphRtl) {
        script = next;
        joinFace = font.FaceFor(cps[k].value);
      }
    }
    bool rtl = IsRtlScript(script);
    // Digits inside right-to-left text keep their left-to-right order.
    bool numberRun = number && rtl;
    if (numberRun) rtl = false;
    // A digit run continues through the separators between its digits ("1,000", "1.5").
    if (cur && cur->number && !number && (c.value == ',' || c.value == '.'))
      numberRun = true, rtl = false;
    const FontFace* face = nullptr;
    // Taking the following text's face lets the neutral merge with it into one run. A mark keeps
    // its base's face even without a glyph there, since shaping them apart would lose its
    // placement.
    if (joinFace && FaceHasGlyph(joinFace, c.value))
      face = joinFace;
    else if (cur && (Neutral(s) || IsMark(c.value)) &&
             (IsMark(c.value) || FaceHasGlyph(cur->face, c.value)))
      face = cur->face;  // spaces, punctuation and marks stay with their neighbours
    else
      face = font.FaceFor(c.value);
    // All four properties must match, because HarfBuzz shapes a run with one font, script and
    // direction.
    if (cur && cur->face == face && cur->script == script && cur->rtl == rtl &&
        cur->number == numberRun) {
      cur->end = at + c.length;
    } else {
      runs.push_back({at, at + c.length, face, script, rtl, numberRun});
    }
  }

  // 2. Embedding levels and visual order (the reordering rule of the bidirectional algorithm
  // applied to whole runs).
  int base = paragraphRtl ? 1 : 0;
  std::vector<int> levels(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    levels[i] = runs[i].rtl ? 1 : base * 2;  // LTR inside RTL is level 2
  }
  std::vector<size_t> order(runs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  int maxLevel = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
  // Reverses every stretch at or above each level, highest first. In a right-to-left paragraph, an
  // Arabic run 0 followed by Latin runs 1 and 2 has levels 1, 2, 2: the order goes 0 1 2, then 0 2
  // 1, then 1 2 0, so the Latin pair still reads forwards, left of the Arabic.
  for (int lv = maxLevel; lv >= 1; --lv) {
    for (size_t i = 0; i < order.size();) {
      if (levels[order[i]] < lv) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < order.size() && levels[order[j]] >= lv) ++j;
      std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j));
      i = j;
    }
  }

  // 3. Shape each run and place it.
  hb_language_t lang = font.fontSpec.language.empty()
                           ? hb_language_get_default()
                           : hb_language_from_string(font.fontSpec.language.c_str(), -1);
  hb_buffer_t* buf = hb_buffer_create();
  float pen = 0;
  for (size_t k : order) {
    const PendingRun& r = runs[k];
    // A run without a usable face adds no glyphs, no width and no entry in line.runs.
    if (!r.face || !r.face->hb) continue;
    // Clearing also drops direction, script and language, so they are set again for each run.
    hb_buffer_clear_contents(buf);
    // Passing the whole text with an item range gives HarfBuzz the neighbouring characters, which
    // Arabic joining needs, and makes clusters byte offsets into `text`.
    hb_buffer_add_utf8(buf, text.data(), static_cast<int>(text.size()),
                       static_cast<unsigned>(r.begin), static_cast<int>(r.end - r.begin));
    hb_buffer_set_direction(buf, r.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // A number run carries the script of the right-to-left text around it, so Common is given
    // instead to go with its left-to-right direction.
    hb_buffer_set_script(buf, r.number ? HB_SCRIPT_COMMON : r.script);
    hb_buffer_set_language(buf, lang);
    hb_shape(r.face->hb, buf, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    // Converts font units to pixels: an advance of 600 at 1000 units per em and 20 pixels is 12.
    float scale = pixelSize / static_cast<float>(r.face->unitsPerEm);
    for (unsigned i = 0; i < n; ++i) {
      ShapedGlyph g;
      g.face = r.face;
      g.glyph = info[i].codepoint;
      g.cluster = info[i].cluster;
      // Offsets shift only this glyph, while advances move the pen. HarfBuzz returns right-to-left
      // runs in visual order already, so the pen moves the same way for both directions.
      g.x = pen + pos[i].x_offset * scale;
      g.y = pos[i].y_offset * scale;
      g.advance = pos[i].x_advance * scale;
      pen += g.advance;
      line.glyphs.push_back(g);
    }
    line.runs.push_back(
        {r.begin, r.end, r.face, r.number ? "Zyyy" : ScriptTag(r.script), r.rtl, levels[k]});
  }
  hb_buffer_destroy(buf);
  line.width = pen;
  return line;
}

}  // namespace tz
