// Rich-text colour tags: "<color=green>go</color>" or "<color=#rrggbb>" / "#rrggbbaa" colour
// the text between them; tags nest. Parsing turns tagged text into plain text plus colour
// spans over its bytes. Anything that is not a well-formed colour tag stays as characters,
// so a stray "<" or an unknown tag is shown, never lost.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace tz {

struct ColorSpan {
  size_t begin = 0;  // byte range in RichText::plain
  size_t end = 0;
  Vec4 color{1.0f};
};

struct RichText {
  std::string plain;
  std::vector<ColorSpan> spans;  // in text order, not overlapping; bytes outside keep the base
};

// A colour name ("green", "orange", "lime" ... the usual web names the texts use) or
// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa". Nothing for anything else.
std::optional<Vec4> ParseColorName(std::string_view name);

// Splits tags from text. With `enabled` false the text is taken literally (used for names
// typed by players, which must not be able to inject markup).
RichText ParseRichText(std::string_view text, bool enabled = true);

// The colour of byte `index` of the plain text: the innermost span's colour or `base`.
Vec4 ColorAt(const RichText& rt, size_t index, Vec4 base);

}  // namespace tz
