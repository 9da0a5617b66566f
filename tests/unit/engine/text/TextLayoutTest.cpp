// Layout of tagged text in a box: colour tags, wrapping, alignment, best fit, the atlas.
#include <gtest/gtest.h>

#include "engine/text/LanguageFonts.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextShaper.h"

namespace tz {
namespace {

// The code must be one FindLanguageFonts knows, since its result is dereferenced at once. The
// settings keep only the address of the font chain that FontLibrary hands out, not a copy of it.
TextSettings Settings(const char* code = "EN", Vec2 box = {300, 200}) {
  TextSettings s;
  s.font = &FontLibrary::Get().Resolve(FindLanguageFonts(code)->fontB);
  s.fontSize = 24;
  s.box = box;
  return s;
}

TEST(RichText, ParsesColourTagsAndKeepsEverythingElse) {
  struct Case {
    const char* text;
    const char* plain;
    size_t spans;
  };
  // Spans count the coloured stretches of the plain text, not the tags: the nested case gives
  // three because the inner colour splits the outer one into "a" and "c", and an empty tag pair
  // gives none. A tag whose colour can't be read, such as one with five hex digits, stays in the
  // text, and so does its closing tag.
  const Case cases[] = {
      {"Share to unlock <color=green>Stela</color> for free.", "Share to unlock Stela for free.",
       1},
      {"<color=#ff8000>a<color=lime>b</color>c</color>", "abc", 3},
      {"<color=\"orange\">KEYS</color>", "KEYS", 1},
      {"a < b and <b>bold</b>", "a < b and <b>bold</b>", 0},
      {"<color=nosuch>x</color>", "<color=nosuch>x</color>", 0},
      {"</color>stray", "</color>stray", 0},
      {"<color=red>open to the end", "open to the end", 1},
      {"<color=red></color>", "", 0},
      {"<color=#12345>x", "<color=#12345>x", 0},
  };
  for (const Case& c : cases) {
    RichText rt = ParseRichText(c.text);
    EXPECT_EQ(rt.plain, c.plain) << c.text;
    EXPECT_EQ(rt.spans.size(), c.spans) << c.text;
  }
  RichText nested = ParseRichText("<color=#ff8000>a<color=lime>b</color>c</color>");
  // Offsets index the plain text "abc", so closing the inner tag must bring back the outer colour
  // for "c". Hex 80 is 128 of 255.
  EXPECT_EQ(ColorAt(nested, 0, Vec4(1)), Vec4(1, 128 / 255.0f, 0, 1));
  EXPECT_EQ(ColorAt(nested, 1, Vec4(1)), Vec4(0, 1, 0, 1));
  EXPECT_EQ(ColorAt(nested, 2, Vec4(1)), Vec4(1, 128 / 255.0f, 0, 1));
  // In the short form each digit is doubled: 0, f, 0, 8 become 00, ff, 00, 88, and hex 88 is 136.
  EXPECT_EQ(*ParseColorName("#0f08"), Vec4(0, 1, 0, 136 / 255.0f));
  EXPECT_EQ(ParseRichText("<color=red>x</color>", false).plain, "<color=red>x</color>");
}

TEST(TextLayout, ColourTagsColourTheirGlyphsOnly) {
  TextSettings s = Settings();
  s.color = Vec4(1, 1, 1, 0.5f);
  TextLayoutResult r = LayoutText("Rate <color=green>now</color>!", s);
  EXPECT_EQ(r.plain, "Rate now!");
  ASSERT_EQ(r.glyphs.size(), 8u);  // the space draws nothing
  for (const LaidGlyph& g : r.glyphs) {
    // Clusters are byte offsets into the plain text, where "now" takes bytes 5 to 7 of "Rate
    // now!". The wanted green carries the alpha of 0.5 from the settings, so a faded text fades
    // its tagged words too.
    bool tagged = g.cluster >= 5 && g.cluster < 8;
    Vec4 want = tagged ? Vec4(0, 128 / 255.0f, 0, 0.5f) : s.color;
    EXPECT_EQ(g.color, want) << "glyph at byte " << g.cluster;
  }
}

TEST(TextLayout, WrapsAtSpacesAndBetweenIdeographs) {
  TextSettings s = Settings("EN", {200, 400});
  TextLayoutResult r =
      LayoutText("While running, you will see different items on your way. Pick them up.", s);
  ASSERT_GT(r.lines.size(), 2u);
  for (const LaidLine& l : r.lines) {
    EXPECT_LE(l.width, 200.5f);
    EXPECT_NE(r.plain[l.begin], ' ');  // no line starts with the space it broke at
    // The end is exclusive, so this is the line's last byte: the space at a break belongs to
    // neither line.
    EXPECT_NE(r.plain[l.end - 1], ' ');
  }
  for (size_t i = 1; i < r.lines.size(); ++i)
    EXPECT_GT(r.lines[i].baseline, r.lines[i - 1].baseline);
  for (const LaidGlyph& g : r.glyphs) EXPECT_LE(g.position.x + g.size.x, 201.0f);

  // Chinese has no spaces: lines break between characters, never before "。".
  TextSettings c = Settings("CN", {100, 400});
  TextLayoutResult z = LayoutText("跑步时你会在路上看到不同的物品。捡起来吧。", c);
  ASSERT_GT(z.lines.size(), 2u);
  for (const LaidLine& l : z.lines) {
    EXPECT_LE(l.width, 100.5f);
    // The full stop takes three bytes in UTF-8, so three bytes from the line's start are its first
    // character.
    EXPECT_NE(z.plain.substr(l.begin, 3), "。");
  }
  // A single word longer than the box breaks between its letters.
  TextLayoutResult w = LayoutText("SUPERCALIFRAGILISTIC", Settings("EN", {80, 400}));
  EXPECT_GT(w.lines.size(), 2u);
  for (const LaidLine& l : w.lines) EXPECT_LE(l.width, 80.5f);

  // Without wrapping only "\n" ends a line.
  TextSettings nw = Settings("EN", {50, 400});
  nw.wrap = false;
  TextLayoutResult n = LayoutText("Double tap to\nuse HOVERBOARD", nw);
  ASSERT_EQ(n.lines.size(), 2u);
  // Both lines are wider than the box of 50, so the layout has to report the overflow instead of
  // breaking them.
  EXPECT_FALSE(n.fits);
}

TEST(TextLayout, AlignsLinesInTheBox) {
  struct Case {
    TextAnchor anchor;
    float wantX;  // where the line starts, as a share of the free width
    float wantY;  // where the block starts, as a share of the free height
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 0.5f, 0.5f},
      {TextAnchor::LowerRight, 1, 1}, {TextAnchor::UpperRight, 1, 0},
      {TextAnchor::LowerLeft, 0, 1},  {TextAnchor::MiddleLeft, 0, 0.5f},
  };
  for (const Case& c : cases) {
    TextSettings s = Settings("EN", {400, 300});
    s.alignment = c.anchor;
    TextLayoutResult r = LayoutText("HIGH SCORE", s);
    ASSERT_EQ(r.lines.size(), 1u);
    float freeW = 400 - r.lines[0].width, freeH = 300 - r.extent.y;
    float left = r.glyphs.front().position.x;  // "H" has a small left bearing
    EXPECT_NEAR(left, freeW * c.wantX, 3.0f) << int(c.anchor);
    float blockTop = r.lines[0].baseline - 24 * 1.069f;  // Noto Sans ascender is 1.069 em
    EXPECT_NEAR(blockTop, freeH * c.wantY, 3.0f) << int(c.anchor);
  }
  // Right-to-left paragraphs keep the alignment they are given.
  TextSettings s = Settings("SA", {400, 100});
  s.alignment = TextAnchor::UpperRight;
  TextLayoutResult ar = LayoutText("إيقاف", s);
  ASSERT_EQ(ar.lines.size(), 1u);
  EXPECT_TRUE(ar.lines[0].rtl);
  float right = 0;
  // The largest right edge is taken so that the check does not depend on the order of the glyphs.
  for (auto& g : ar.glyphs) right = std::max(right, g.position.x + g.size.x);
  EXPECT_NEAR(right, 400, 4.0f);
}

TEST(TextLayout, BestFitTakesTheLargestSizeThatFits) {
  TextSettings s = Settings("EN", {200, 60});
  s.bestFit = true;
  s.minSize = 8;
  s.maxSize = 60;
  TextLayoutResult r = LayoutText("COMPETITOR\n(Need to reset)", s);
  EXPECT_TRUE(r.fits);
  // The newline forces at least two lines into a height of 60, which leaves 30 for each at most.
  EXPECT_LT(r.fontSize, 30);
  EXPECT_GE(r.fontSize, 8);
  TextSettings bigger = s;
  bigger.bestFit = false;
  bigger.fontSize = r.fontSize + 1;
  // One size larger must overflow, which shows that the search did not stop too early.
  EXPECT_FALSE(LayoutText("COMPETITOR\n(Need to reset)", bigger).fits);
  // Short text in a roomy box takes the largest size allowed.
  TextSettings tall = Settings("EN", {400, 400});
  tall.bestFit = true;
  tall.minSize = 10;
  tall.maxSize = 40;
  EXPECT_EQ(LayoutText("OK", tall).fontSize, 40.0f);
}

TEST(GlyphAtlas, GrowsThenOpensPagesAndKeepsGlyphRectangles) {
  GlyphAtlas& atlas = GlyphAtlas::Get();
  // The atlas is shared by the whole process, so it is emptied first; otherwise glyphs from
  // earlier layouts could put this one on a later page.
  atlas.Clear();
  const FontChain& f = FontLibrary::Get().Resolve(FindLanguageFonts("CN")->fontB);
  const FontFace* face = f.faces.front();
  const AtlasGlyph first = atlas.Glyph(face, FaceGlyphIndex(face, 0x4e2d), 64);
  ASSERT_EQ(first.page, 0);
  std::vector<uint8_t> before;
  // The page is looked up on each call because its image may have grown since. Width is the row
  // stride, so the same x and y land on another byte afterwards: x 10, y 2 is byte 4139 at width
  // 512 but 16427 at width 2048.
  auto alphaOf = [&](const AtlasGlyph& g) {
    const Picture& im = atlas.pages()[g.page]->image;
    std::vector<uint8_t> a;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        a.push_back(im.rgba[((g.y + y) * im.width + g.x + x) * 4 + 3]);
    return a;
  };
  before = alphaOf(first);
  int covered = 0;
  for (auto v : before) covered += v > 128;
  // Without some solid pixels the comparison at the end would also pass for a blank glyph.
  EXPECT_GT(covered, 50);
  uint32_t v0 = atlas.pages()[0]->version;
  // Enough large ideographs to fill pages of 2048 x 2048.
  for (uint32_t cp = 0x4e00; cp < 0x4e00 + 2600; ++cp)
    atlas.Glyph(face, FaceGlyphIndex(face, cp), 100);
  // Even at 80 by 80 pixels each, 2600 glyphs need about 16.6 million pixels, while one page holds
  // about 4.2 million.
  EXPECT_GE(atlas.pages().size(), 2u);
  EXPECT_EQ(atlas.pages()[0]->image.width, GlyphAtlas::kMaxPageSide);
  EXPECT_TRUE(atlas.pages()[0]->image.valid());
  EXPECT_GT(atlas.pages()[0]->version, v0);
  // The loop also drew this character, but at size 100. Asking for size 64 must find the first
  // entry again, so the size has to be part of what identifies a glyph.
  const AtlasGlyph& again = atlas.Glyph(face, FaceGlyphIndex(face, 0x4e2d), 64);
  EXPECT_EQ(again.x, first.x);
  EXPECT_EQ(again.y, first.y);
  EXPECT_EQ(alphaOf(again), before);  // growing copied the pixels in place
  // Leaves no full pages behind for tests that run later in the same process.
  atlas.Clear();
}

}  // namespace
}  // namespace tz
