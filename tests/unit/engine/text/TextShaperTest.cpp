// Shaping each display language's sample text with its own font: scripts, directions,
// joined Arabic forms, CJK glyphs present, Vietnamese marks above their letters.
#include <gtest/gtest.h>

#include <set>

#include "engine/text/LanguageFonts.h"
#include "engine/text/TextShaper.h"

namespace tz {
namespace {

const FontChain& FontOf(const std::string& code, bool bold = false) {
  const LanguageFonts* l = FindLanguageFonts(code);
  EXPECT_NE(l, nullptr) << code;
  return FontLibrary::Get().Resolve(bold ? l->fontA : l->fontB);
}

ShapedLine Shape(const FontChain& f, std::string_view s) {
  return ShapeLine(f, s, 0, s.size(), 32.0f, StartsRightToLeft(s));
}

TEST(TextShaper, EveryLanguageSampleShapesWithItsOwnFace) {
  struct Case {
    const char* code;
    const char* sample;
    const char* script;
    bool rtl;
    const char* family;
  };
  const Case cases[] = {
      {"EN", "Tap to play", "Latn", false, "Noto Sans"},
      {"RU", "Вкл", "Cyrl", false, "Noto Sans"},
      {"FR", "Allumé", "Latn", false, "Noto Sans"},
      {"DE", "GEWINNE", "Latn", false, "Noto Sans"},
      {"ES", "Encendido", "Latn", false, "Noto Sans"},
      {"PT", "Português", "Latn", false, "Noto Sans"},
      {"SA", "إيقاف", "Arab", true, "Noto Sans Arabic"},
      {"JP", "日本語", "Hani", false, "Noto Sans CJK JP"},
      {"KR", "한국어", "Hang", false, "Noto Sans CJK KR"},
      {"CN", "中文", "Hani", false, "Noto Sans CJK SC"},
      {"VN", "Tiếng Việt", "Latn", false, "Noto Sans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    for (bool bold : {false, true}) {
      const FontChain& f = FontOf(c.code, bold);
      ASSERT_FALSE(f.empty());
      EXPECT_EQ(FaceFamily(f.faces.front()), c.family);
      ShapedLine line = Shape(f, c.sample);
      ASSERT_EQ(line.runs.size(), 1u);
      EXPECT_EQ(line.runs[0].script, c.script);
      EXPECT_EQ(line.runs[0].rtl, c.rtl);
      EXPECT_EQ(line.rtl, c.rtl);
      EXPECT_EQ(FaceFamily(line.runs[0].face), c.family);
      ASSERT_FALSE(line.glyphs.empty());
      for (const ShapedGlyph& g : line.glyphs) EXPECT_NE(g.glyph, 0u) << "missing glyph";
      EXPECT_GT(line.width, 10.0f);
    }
  }
}

TEST(TextShaper, ArabicJoinsAndRunsRightToLeft) {
  const FontChain& f = FontOf("SA");
  std::string word = "عربى";
  ShapedLine joined = Shape(f, word);
  ASSERT_EQ(joined.glyphs.size(), 4u);
  // Visual order: the first letter of the word is drawn rightmost.
  EXPECT_EQ(joined.glyphs.back().cluster, 0u);
  EXPECT_GT(joined.glyphs.front().cluster, joined.glyphs.back().cluster);
  // Each letter alone takes its isolated form; inside the word most take joined forms.
  std::vector<CodePoint> cps = DecodeUtf8(word);
  int differing = 0;
  for (const ShapedGlyph& g : joined.glyphs) {
    const CodePoint* cp = nullptr;
    for (auto& c : cps)
      if (c.offset == g.cluster) cp = &c;
    ASSERT_NE(cp, nullptr);
    std::string alone = word.substr(cp->offset, cp->length);
    ShapedLine iso = Shape(f, alone);
    ASSERT_EQ(iso.glyphs.size(), 1u);
    EXPECT_EQ(iso.glyphs[0].glyph, FaceGlyphIndex(f.faces.front(), cp->value));
    if (iso.glyphs[0].glyph != g.glyph) ++differing;
  }
  EXPECT_GE(differing, 3);  // ع initial, ر final, ى final (ب medial would join too)
}

TEST(TextShaper, NumbersAndLatinInsideArabicKeepTheirOrder) {
  const FontChain& f = FontOf("SA");
  std::string text = "الفوز 25 مرات";  // "win 25 times"
  ShapedLine line = Shape(f, text);
  ASSERT_TRUE(line.rtl);
  ASSERT_EQ(line.runs.size(), 3u);
  // Right to left: the last Arabic word is drawn leftmost, the first rightmost.
  EXPECT_TRUE(line.runs[0].rtl);
  EXPECT_GT(line.runs[0].begin, line.runs[2].begin);
  EXPECT_FALSE(line.runs[1].rtl);
  // The digits read left to right: "2" left of "5".
  size_t two = text.find('2'), five = text.find('5');
  float x2 = -1, x5 = -1;
  for (auto& g : line.glyphs) {
    if (g.cluster == two) x2 = g.x;
    if (g.cluster == five) x5 = g.x;
  }
  ASSERT_GE(x2, 0);
  EXPECT_LT(x2, x5);
}

TEST(TextShaper, ASpaceBetweenLatinAndArabicStaysBetweenThem) {
  // The second line of a wrapped Arabic paragraph may begin with a Latin name: its space
  // before the Arabic words takes the paragraph's direction, so it is drawn between them.
  const FontChain& f = FontOf("SA");
  std::string text = "SL في أول";
  ShapedLine line = ShapeLine(f, text, 0, text.size(), 32.0f, true);
  ASSERT_EQ(line.runs.size(), 2u);
  EXPECT_TRUE(line.runs[0].rtl) << "the Arabic words left of the name";
  EXPECT_FALSE(line.runs[1].rtl);
  EXPECT_EQ(line.runs[1].begin, 0u);
  EXPECT_EQ(line.runs[1].end, 2u) << "the space is not part of the name's run";
  // In a left-to-right paragraph the same space stays with the name before it.
  ShapedLine ltr = ShapeLine(f, text, 0, text.size(), 32.0f, false);
  ASSERT_EQ(ltr.runs.size(), 2u);
  EXPECT_EQ(ltr.runs[0].end, 3u);
}

TEST(TextShaper, VietnameseMarksSitAboveTheirLetters) {
  const FontChain& f = FontOf("VN");
  // Precomposed: one glyph per letter, all present.
  ShapedLine pre = Shape(f, "Tiếng Việt");
  for (auto& g : pre.glyphs) EXPECT_NE(g.glyph, 0u);
  // Typed as e + circumflex + acute, the shaper composes the letter the font has.
  ShapedLine composed = Shape(f, "e\xCC\x82\xCC\x81");
  ShapedLine single = Shape(f, "\xE1\xBA\xBF");  // U+1EBF
  ASSERT_EQ(composed.glyphs.size(), 1u);
  ASSERT_EQ(single.glyphs.size(), 1u);
  EXPECT_EQ(composed.glyphs[0].glyph, single.glyphs[0].glyph);
  // A letter without a composed form: the marks take no advance and stack upwards.
  ShapedLine d = Shape(f, "q\xCC\x82\xCC\x81");
  ASSERT_EQ(d.glyphs.size(), 3u);
  EXPECT_NEAR(d.width, Shape(f, "q").width, 0.01f);
  EXPECT_EQ(d.glyphs[1].advance, 0.0f);
  EXPECT_EQ(d.glyphs[2].advance, 0.0f);
  EXPECT_GT(d.glyphs[2].y, d.glyphs[1].y + 3.0f);  // the acute over the circumflex
}

TEST(TextShaper, MissingScriptsFallBackToAnotherFace) {
  // An English font showing a Japanese and an Arabic player name.
  const FontChain& f = FontOf("EN");
  ShapedLine line = Shape(f, "Top: 山田 علي");
  std::set<std::string> families;
  for (auto& r : line.runs) families.insert(FaceFamily(r.face));
  EXPECT_TRUE(families.count("Noto Sans"));
  EXPECT_TRUE(families.count("Noto Sans CJK SC"));
  EXPECT_TRUE(families.count("Noto Sans Arabic"));
  for (auto& g : line.glyphs) EXPECT_NE(g.glyph, 0u);
}

TEST(TextShaper, DecodesBrokenUtf8AsReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::vector<uint32_t> expect;
  };
  const Case cases[] = {
      {"a\xC3\xA9", {'a', 0xe9}},
      {"\xE2\x82", {0xfffd, 0xfffd}},              // cut short
      {"\xC0\xAF", {0xfffd, 0xfffd}},              // over-long
      {"\xED\xA0\x80", {0xfffd, 0xfffd, 0xfffd}},  // a surrogate
      {"\xF0\x9F\x98\x80", {0x1f600}},
      {"\xFF", {0xfffd}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    for (auto& cp : DecodeUtf8(c.bytes)) got.push_back(cp.value);
    EXPECT_EQ(got, c.expect);
    std::string round;
    for (auto v : c.expect) AppendUtf8(round, v);
    if (std::find(c.expect.begin(), c.expect.end(), 0xfffdu) == c.expect.end()) {
      EXPECT_EQ(round, c.bytes);
    }
  }
}

}  // namespace
}  // namespace tz
