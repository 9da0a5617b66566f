/*
 * Turns tagged text into positioned, coloured glyph quads. LayoutText strips the tags, then runs
 * LayoutAt once at a fixed size or repeatedly in a binary search for best fit. LayoutAt first
 * collects lines as byte ranges, measuring pieces through Measurer, and places glyphs only
 * afterwards, because vertical alignment needs the final line count. Offsets refer to the plain
 * text, which lets a glyph's cluster find its colour span.
 */
#include "engine/text/TextLayout.h"

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/text/TextShaper.h"

namespace tz {

namespace {

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xa0; }

// Characters between which a line may break without a space: ideographs and kana.
bool BreaksAround(uint32_t cp) {
  hb_script_t s = hb_unicode_script(hb_unicode_funcs_get_default(), cp);
  if (s == HB_SCRIPT_HAN || s == HB_SCRIPT_HIRAGANA || s == HB_SCRIPT_KATAKANA) return true;
  // Unicode gives much of the punctuation in these ranges the script Common, so the script test
  // above misses it.
  return (cp >= 0x3000 && cp <= 0x303f) || (cp >= 0xff00 && cp <= 0xffef);
}

// Punctuation that must not start a line, and punctuation that must not end one.
bool NoBreakBefore(uint32_t cp) {
  static constexpr uint32_t kList[] = {
      '!',    ')',    ',',    '.',    ':',    ';',    '?',    ']',    '}',    0x3001, 0x3002,
      0xff0c, 0xff0e, 0xff01, 0xff1f, 0xff1a, 0xff1b, 0xff09, 0x300d, 0x300f, 0x3011, 0x3009,
      0x300b, 0x30fc, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087,
      0x30a1, 0x30a3, 0x30a5, 0x30a7, 0x30a9, 0x30c3, 0x30e3, 0x30e5, 0x30e7, 0x2026};
  if (std::find(std::begin(kList), std::end(kList), cp) != std::end(kList)) return true;
  // A combining mark belongs to the character before it; a break here would tear it from its base.
  auto cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), cp);
  return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}
bool NoBreakAfter(uint32_t cp) {
  static constexpr uint32_t kList[] = {'(',    '[',    '{',    0x300c, 0x300e,
                                       0x3010, 0x3008, 0x300a, 0xff08};
  return std::find(std::begin(kList), std::end(kList), cp) != std::end(kList);
}

// Caches shaped widths by byte range alone. Font, size and direction are not in the key, so an
// instance serves one paragraph at one size.
struct Measurer {
  const FontChain& font;
  std::string_view text;
  float size;
  bool rtl;
  std::map<std::pair<size_t, size_t>, float> cache;
  float Width(size_t b, size_t e) {
    if (b >= e) return 0;
    auto key = std::make_pair(b, e);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    float w = ShapeLine(font, text, b, e, size, rtl).width;
    cache.emplace(key, w);
    return w;
  }
};

// Comparing single bytes works in UTF-8 because the bytes of a multi-byte character are all 0x80
// or above. An all-blank range comes back empty.
size_t TrimEnd(std::string_view text, size_t b, size_t e) {
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r')) --e;
  return e;
}

// Needs a non-null, non-empty font chain, which LayoutText checks before calling.
TextLayoutResult LayoutAt(const RichText& rt, const TextSettings& s, float size) {
  TextLayoutResult out;
  out.plain = rt.plain;
  out.fontSize = size;
  const FontChain& font = *s.font;
  const FontFace* primary = font.faces.front();
  int asc = 0, desc = 0, gap = 0;
  FaceLineMetrics(primary, asc, desc, gap);
  float unit = size / static_cast<float>(FaceUnitsPerEm(primary));
  float natural = (asc - desc + gap) * unit;
  float lineHeight = natural * s.lineSpacing;
  // Points into out.plain, so that string must not change while lines are built.
  std::string_view text = out.plain;

  struct PendingLine {
    size_t b, e;
    bool rtl;
  };
  std::vector<PendingLine> pending;
  size_t pb = 0;
  // The equal case matters: empty text still gives one line, and text ending in "\n" gives a last
  // empty one.
  while (pb <= text.size()) {
    size_t pe = text.find('\n', pb);
    if (pe == std::string_view::npos) pe = text.size();
    size_t pEnd = pe > pb && text[pe - 1] == '\r' ? pe - 1 : pe;
    std::string_view para = text.substr(pb, pEnd - pb);
    bool rtl = StartsRightToLeft(para);
    if (!s.wrap || s.box.x <= 0 || para.empty()) {
      pending.push_back({pb, pEnd, rtl});
    } else {
      Measurer m{font, text, size, rtl, {}};
      std::vector<size_t> cuts = LineBreakOpportunities(para);
      cuts.insert(cuts.begin(), 0);
      cuts.push_back(para.size());
      size_t lineStart = pb;
      float lineWidth = 0;
      for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        size_t sb = pb + cuts[i], se = pb + cuts[i + 1];
        // The fit test ignores a piece's trailing spaces, but lineWidth keeps them for the next
        // piece. In a box of 100, two pieces of 50 (45 trimmed) share a line since 50 + 45 fits; a
        // third of 20 wraps since 100 + 20 does not.
        float trimmed = m.Width(sb, TrimEnd(text, sb, se));
        if (lineStart < sb && lineWidth + trimmed > s.box.x) {
          pending.push_back({lineStart, sb, rtl});
          lineStart = sb;
          lineWidth = 0;
        }
        if (lineStart == sb && trimmed > s.box.x) {
          // A word wider than the box: break it between its characters.
          std::vector<CodePoint> cps = DecodeUtf8(text.substr(sb, se - sb));
          size_t cb = sb;
          for (size_t k = 1; k < cps.size(); ++k) {
            size_t at = sb + cps[k].offset;
            // Such a character cannot start a line, so it stays on the current one even if that
            // line then exceeds the box.
            if (NoBreakBefore(cps[k].value) || IsSpace(cps[k].value)) continue;
            if (m.Width(cb, TrimEnd(text, cb, sb + cps[k].offset + cps[k].length)) > s.box.x &&
                at > cb) {
              pending.push_back({cb, at, rtl});
              cb = at;
            }
          }
          // The rest of the broken word stays open as the current line, so the next piece can
          // still join it.
          lineStart = cb;
          lineWidth = m.Width(cb, se);
          continue;
        }
        lineWidth += m.Width(sb, se);
      }
      pending.push_back({lineStart, pEnd, rtl});
    }
    if (pe >= text.size()) break;
    pb = pe + 1;
  }

  float total = lineHeight * static_cast<float>(pending.size());
  // The enum counts row by row: MiddleRight is 5, giving row 1 and column 2.
  int row = static_cast<int>(s.alignment) / 3, col = static_cast<int>(s.alignment) % 3;
  float y0 = row == 0 ? 0 : row == 1 ? (s.box.y - total) * 0.5f : s.box.y - total;
  int rasterSize =
      std::clamp(static_cast<int>(std::lround(size * s.rasterScale)), 1, GlyphAtlas::kMaxPixelSize);
  // Scales atlas pixels back to layout units. Size 24 at rasterScale 2 rasterises at 48, so the
  // factor is 0.5; a clamped raster size still yields quads of the right size.
  float toLayout = size / static_cast<float>(rasterSize);
  GlyphAtlas& atlas = GlyphAtlas::Get();
  float widest = 0;
  for (size_t i = 0; i < pending.size(); ++i) {
    const PendingLine& pl = pending[i];
    size_t e = TrimEnd(text, pl.b, pl.e);
    ShapedLine shaped = ShapeLine(font, text, pl.b, e, size, pl.rtl);
    LaidLine line;
    line.begin = pl.b;
    line.end = e;
    line.width = shaped.width;
    line.rtl = pl.rtl;
    // Extra line spacing is split evenly above and below. With natural 20, lineHeight 30 and an
    // ascent of 16, the first baseline is y0 + 5 + 16.
    line.baseline =
        y0 + lineHeight * static_cast<float>(i) + (lineHeight - natural) * 0.5f + asc * unit;
    widest = std::max(widest, shaped.width);
    float x0 = col == 0 ? 0 : col == 1 ? (s.box.x - shaped.width) * 0.5f : s.box.x - shaped.width;
    for (const ShapedGlyph& g : shaped.glyphs) {
      const AtlasGlyph& ag = atlas.Glyph(g.face, g.glyph, rasterSize);
      // No quad is needed here; later glyphs keep their places because the shaper already set
      // their x.
      if (ag.page < 0) continue;
      LaidGlyph lg;
      lg.position = {x0 + g.x + ag.left * toLayout, line.baseline - g.y - ag.top * toLayout};
      lg.size = Vec2(ag.width, ag.height) * toLayout;
      lg.page = ag.page;
      lg.px = ag.x;
      lg.py = ag.y;
      lg.pw = ag.width;
      lg.ph = ag.height;
      lg.cluster = g.cluster;
      // A negative red marks a byte outside the spans, which then takes the settings colour whole.
      Vec4 c = ColorAt(rt, g.cluster, Vec4(-1.0f));
      if (c.x < 0)
        c = s.color;
      else
        c.w *= s.color.w;  // a fading text fades its coloured words too
      lg.color = c;
      out.glyphs.push_back(lg);
    }
    out.lines.push_back(line);
  }
  out.extent = {widest, total};
  out.fits = total <= s.box.y + 0.5f && (s.wrap || widest <= s.box.x + 0.5f);
  // Wrapped lines can still be too wide, for instance when a single character exceeds the box.
  if (s.wrap)
    for (auto& l : out.lines)
      if (l.width > s.box.x + 0.5f) out.fits = false;
  return out;
}

}  // namespace

// Offsets fall strictly inside the paragraph and name the first byte of the new line, so spaces
// stay at the end of the old one: "go on" gives 3.
std::vector<size_t> LineBreakOpportunities(std::string_view para) {
  std::vector<size_t> out;
  std::vector<CodePoint> cps = DecodeUtf8(para);
  for (size_t i = 1; i < cps.size(); ++i) {
    uint32_t prev = cps[i - 1].value, cur = cps[i].value;
    bool can = false;
    if (IsSpace(prev) && !IsSpace(cur))
      can = true;
    else if ((BreaksAround(prev) || BreaksAround(cur)) && !IsSpace(cur))
      can = true;
    // Overrides the space rule too, so "a !" has no break.
    if (can && (NoBreakBefore(cur) || NoBreakAfter(prev))) can = false;
    if (can) out.push_back(cps[i].offset);
  }
  return out;
}

TextLayoutResult LayoutText(std::string_view text, const TextSettings& s) {
  RichText rt = ParseRichText(text, s.richText);
  if (!s.font || s.font->empty()) {
    TextLayoutResult r;
    r.plain = rt.plain;
    r.fontSize = s.fontSize;
    r.fits = rt.plain.empty();
    return r;
  }
  if (!s.bestFit) return LayoutAt(rt, s, std::max(1.0f, s.fontSize));
  // Swapped limits collapse to maxSize, and sizes below 1 are raised to 1.
  int lo = std::max(1, std::min(s.minSize, s.maxSize)), hi = std::max(lo, s.maxSize);
  TextLayoutResult best = LayoutAt(rt, s, static_cast<float>(lo));
  if (!best.fits) return best;
  // The largest size that fits: fitting only gets harder as the size grows.
  while (lo < hi) {
    // Rounding up guarantees progress: with lo 10 and hi 11, rounding down would try 10 for ever.
    // `best` is always the layout at `lo`.
    int mid = (lo + hi + 1) / 2;
    TextLayoutResult r = LayoutAt(rt, s, static_cast<float>(mid));
    if (r.fits) {
      lo = mid;
      best = std::move(r);
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

}  // namespace tz
