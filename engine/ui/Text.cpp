/*
 * Lays out a string and emits a quad for each glyph that has an atlas page. The work is kept in
 * two stages: the layout is redone when the string, a setting or the atlas generation changes,
 * while a new colour only repaints the kept glyphs. Texture coordinates are worked out on every
 * call from the page's size at that moment.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/text/GlyphAtlas.h"
#include "engine/text/LanguageFonts.h"

namespace tz {

TZ_REFLECT(Text) {
  t.Field("text", &Text::text).Field("color", &Text::color).Field("fontSize", &Text::fontSize);
  t.Field("font", &Text::font)
      .Field("alignment", &Text::alignment)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("richText", &Text::richText)
      .Field("bestFit", &Text::bestFit)
      .Field("minSize", &Text::minSize)
      .Field("maxSize", &Text::maxSize)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("raycastTarget", static_cast<bool Text::*>(&Text::raycastTarget));
}

namespace {

// Colour is not compared, because the recolouring stage handles it. A new layout setting must be
// added here, or changing it would leave the old layout on screen.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
  return a.font == b.font && a.fontSize == b.fontSize && a.lineSpacing == b.lineSpacing &&
         a.box == b.box && a.alignment == b.alignment && a.wrap == b.wrap &&
         a.richText == b.richText && a.bestFit == b.bestFit && a.minSize == b.minSize &&
         a.maxSize == b.maxSize && a.rasterScale == b.rasterScale;
}

// Laid out with this colour, a glyph that no colour tag covers keeps it, so a change of the
// text's colour (a fade, a tint) recolours the glyphs without shaping the text again.
const Vec4 kUntinted{-1.0f, -1.0f, -1.0f, 1.0f};

const FontChain& DefaultFont() {
  static const FontChain* f = &FontLibrary::Get().Resolve(FindLanguageFonts("EN")->fontB);
  return *f;
}

}  // namespace

void Text::Populate(UiMesh& mesh, Vec2 min, Vec2 max, float rasterScale) {
  TextSettings s;
  s.font = font ? &font->chain() : &DefaultFont();
  s.fontSize = static_cast<float>(fontSize);
  s.lineSpacing = lineSpacing;
  s.box = max - min;
  s.alignment = alignment;
  s.wrap = horizontalOverflow == TextOverflow::Wrap;
  s.richText = richText;
  s.bestFit = bestFit;
  s.minSize = minSize;
  s.maxSize = maxSize;
  s.color = color * tint;
  s.rasterScale = rasterScale;
  Cache& c = cache_.value;
  GlyphAtlas& atlas = GlyphAtlas::Get();
  if (!c.valid || c.text != text || !SameSettings(c.settings, s) ||
      c.atlasGeneration != atlas.generation()) {
    // Taken before the layout runs: if adding glyphs moves the generation on, the next call sees
    // the difference and lays out again.
    c.atlasGeneration = atlas.generation();
    c.text = text;
    c.settings = s;
    TextSettings untinted = s;
    untinted.color = kUntinted;
    c.result = LayoutText(text, untinted);
    c.tagColors.clear();
    // Kept apart because recolouring overwrites the colours in the glyphs themselves.
    for (const LaidGlyph& g : c.result.glyphs) c.tagColors.push_back(g.color);
    c.valid = true;
    c.colored = false;
  }
  if (!c.colored || c.color != s.color) {
    c.color = s.color;
    c.colored = true;
    for (size_t i = 0; i < c.result.glyphs.size(); ++i) {
      Vec4 tag = c.tagColors[i];
      // A tagged glyph keeps its own red, green and blue and takes only the text's opacity: 0.8 in
      // the tag and 0.5 in the text give 0.4.
      c.result.glyphs[i].color = tag.x < 0 ? s.color : Vec4(Vec3(tag), tag.w * s.color.w);
    }
  }
  const auto& pages = atlas.pages();
  for (const LaidGlyph& g : c.result.glyphs) {
    if (g.page < 0 || g.page >= static_cast<int>(pages.size())) continue;
    const AtlasPage& p = *pages[g.page];
    float w = float(p.image.width), h = float(p.image.height);
    // Glyph positions count down from the top of the box while y runs up: with max.y 50, a glyph
    // 10 high at 5 spans 35 to 45.
    Vec2 a{min.x + g.position.x, max.y - g.position.y - g.size.y};
    Vec2 b{min.x + g.position.x + g.size.x, max.y - g.position.y};
    Vec4 uv{g.px / w, g.py / h, (g.px + g.pw) / w, (g.py + g.ph) / h};
    mesh.Add({&p.image, p.id, p.version, &p.changes}, a, b, uv, g.color);
  }
}

}  // namespace tz
