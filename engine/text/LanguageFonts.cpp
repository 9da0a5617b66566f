/*
 * Builds the table of display languages once, on first use, with a bold and a regular font spec
 * for each, and looks entries up by exact, case-sensitive code. Pointers and references into it
 * stay valid because the table is static and const.
 */
#include "engine/text/LanguageFonts.h"

#include <algorithm>

namespace tz {

namespace {

// The language's own families stay in front, since the order decides which face draws a shared
// character. "JP" ends up as Noto Sans CJK JP, Noto Sans, Noto Sans Arabic, Noto Sans CJK SC.
LanguageFonts Make(std::string code, std::string lang, std::vector<std::string> families) {
  // Faces for the scripts a language's own face lacks (names typed in any script).
  for (const char* f : {"Noto Sans", "Noto Sans Arabic", "Noto Sans CJK SC"})
    if (std::find(families.begin(), families.end(), f) == families.end()) families.push_back(f);
  LanguageFonts l;
  l.code = std::move(code);
  l.language = lang;
  l.fontA = {families, 700, lang};
  l.fontB = {families, 400, lang};
  return l;
}

}  // namespace

const std::vector<LanguageFonts>& LanguageFontTable() {
  static const std::vector<LanguageFonts> table = {
      Make("EN", "en", {"Noto Sans"}),
      Make("RU", "ru", {"Noto Sans"}),
      Make("FR", "fr", {"Noto Sans"}),
      Make("DE", "de", {"Noto Sans"}),
      Make("ES", "es", {"Noto Sans"}),
      Make("PT", "pt", {"Noto Sans"}),
      Make("SA", "ar", {"Noto Sans Arabic", "Noto Sans"}),
      Make("JP", "ja", {"Noto Sans CJK JP"}),
      Make("KR", "ko", {"Noto Sans CJK KR"}),
      Make("CN", "zh-cn", {"Noto Sans CJK SC"}),
      Make("VN", "vi", {"Noto Sans"}),
  };
  return table;
}

const LanguageFonts* FindLanguageFonts(const std::string& code) {
  for (const auto& l : LanguageFontTable())
    if (l.code == code) return &l;
  return nullptr;
}

}  // namespace tz
