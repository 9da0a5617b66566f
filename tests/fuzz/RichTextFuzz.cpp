// Fuzz target for the rich-text colour tag parser (player names from the score service pass
// through it): the plain text keeps the input's other bytes in order, colour spans lie inside
// it in order without overlapping, and with tags off the text comes back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/text/RichText.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  tz::RichText rt = tz::ParseRichText(text);
  Check(rt.plain.size() <= text.size());
  // Plain text is the input with whole tags taken out: a subsequence of it.
  size_t at = 0;
  for (char c : rt.plain) {
    at = text.find(c, at);
    Check(at != std::string_view::npos);
    ++at;
  }
  size_t end = 0;
  for (const tz::ColorSpan& s : rt.spans) {
    Check(s.begin >= end && s.begin < s.end && s.end <= rt.plain.size());
    for (int k = 0; k < 4; ++k) Check(s.color[k] >= 0.0f && s.color[k] <= 1.0f);
    end = s.end;
  }
  if (text.find('<') == std::string_view::npos) Check(rt.plain == text && rt.spans.empty());
  Check(tz::ParseRichText(text, false).plain == text);
  for (size_t i = 0; i < rt.plain.size(); ++i) (void)tz::ColorAt(rt, i, tz::Vec4(1.0f));
  return 0;
}
