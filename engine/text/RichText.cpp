/*
 * Splits marked-up text into plain text and coloured byte ranges. ParseRichText walks the text,
 * ReadTag recognises colour tags with the help of ParseColorName, and a stack of open colours
 * decides which one each stretch gets. ColorAt then looks up the colour at a position in the plain
 * text, relying on the spans being sorted and not overlapping.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <cctype>

#include "engine/text/Ascii.h"

namespace tz {

namespace {

struct NamedColor {
  const char* name;
  uint32_t rgba;
};

// The colour names rich text accepts, with their usual web values.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},     {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},     {"grey", 0x808080ff},
    {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},    {"navy", 0x000080ff},
    {"olive", 0x808000ff},   {"orange", 0xffa500ff},    {"purple", 0x800080ff},
    {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Vec4 FromRgba(uint32_t v) {
  return Vec4(float((v >> 24) & 255), float((v >> 16) & 255), float((v >> 8) & 255),
              float(v & 255)) /
         255.0f;
}

// A tag at `text[at]` (which is '<'): the colour it opens, or a close, or nothing.
// `length` receives the tag's byte length.
enum class Tag { None, Open, Close };
// `length` is also set for some texts that turn out to be no tag, so it counts only with Open or
// Close.
Tag ReadTag(std::string_view text, size_t at, size_t& length, Vec4& color) {
  size_t close = text.find('>', at);
  if (close == std::string_view::npos) return Tag::None;
  std::string_view inner = text.substr(at + 1, close - at - 1);
  length = close - at + 1;
  if (EqualsNoCase(inner, "/color")) return Tag::Close;
  constexpr std::string_view kOpen = "color=";
  if (inner.size() <= kOpen.size() || !EqualsNoCase(inner.substr(0, kOpen.size()), kOpen))
    return Tag::None;
  std::string_view value = inner.substr(kOpen.size());
  // Quotes are stripped only as a matching pair; the size test keeps a lone quote from counting as
  // both ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  auto c = ParseColorName(value);
  if (!c) return Tag::None;
  color = *c;
  return Tag::Open;
}

}  // namespace

std::optional<Vec4> ParseColorName(std::string_view name) {
  if (!name.empty() && name[0] == '#') {
    std::string_view hex = name.substr(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8)
      return std::nullopt;
    for (char c : hex)
      if (HexDigit(c) < 0) return std::nullopt;
    uint32_t v = 0;
    if (hex.size() <= 4) {
      // Multiplying by 17 repeats a hex digit: f becomes ff and 8 becomes 88, so #f80 gives
      // ff8800, and the line below adds full alpha.
      for (char c : hex) v = (v << 8) | uint32_t(HexDigit(c) * 17);
      if (hex.size() == 3) v = (v << 8) | 0xff;
    } else {
      for (char c : hex) v = (v << 4) | uint32_t(HexDigit(c));
      if (hex.size() == 6) v = (v << 8) | 0xff;
    }
    return FromRgba(v);
  }
  for (const NamedColor& n : kNamedColors)
    if (EqualsNoCase(name, n.name)) return FromRgba(n.rgba);
  return std::nullopt;
}

// For "a<color=red>b<color=blue>c</color>d</color>" the plain text is "abcd" with red over [1,2),
// blue over [2,3) and red again over [3,4).
RichText ParseRichText(std::string_view text, bool enabled) {
  RichText out;
  out.plain.reserve(text.size());
  if (!enabled) {
    out.plain.assign(text);
    return out;
  }
  std::vector<Vec4> stack;
  size_t spanStart = 0;
  // Must run before the stack changes, because the stretch just ended takes the colour still on
  // top. Empty stretches and uncoloured text make no span.
  auto closeSpan = [&] {
    if (!stack.empty() && out.plain.size() > spanStart)
      out.spans.push_back({spanStart, out.plain.size(), stack.back()});
    spanStart = out.plain.size();
  };
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      size_t length = 0;
      Vec4 color{1.0f};
      Tag tag = ReadTag(text, i, length, color);
      if (tag == Tag::Open) {
        closeSpan();
        stack.push_back(color);
        i += length;
        continue;
      }
      if (tag == Tag::Close && !stack.empty()) {
        closeSpan();
        stack.pop_back();
        i += length;
        continue;
      }
    }
    // Unknown tags, and a close with nothing open, stay visible as ordinary text: just the '<' is
    // taken here and the rest follows character by character.
    out.plain.push_back(text[i]);
    ++i;
  }
  // A colour left open runs to the end of the text.
  closeSpan();
  return out;
}

// Finds the first span that begins after `index` and steps back one, the only span that can
// contain it. Ends are exclusive, so an index in a gap or past the last span gets `base`.
Vec4 ColorAt(const RichText& rt, size_t index, Vec4 base) {
  auto it = std::upper_bound(rt.spans.begin(), rt.spans.end(), index,
                             [](size_t i, const ColorSpan& s) { return i < s.begin; });
  if (it == rt.spans.begin()) return base;
  --it;
  return index < it->end ? it->color : base;
}

}  // namespace tz
