// The two fonts of each display language, keyed by the language's short code ("EN" ... "VN"):
// font A is the bold face (titles, buttons, banners), font B the regular one (body text).
// Every font falls back to faces that cover the other scripts, so a player name written in
// another script still shows.
#pragma once
#include <string>
#include <vector>

#include "engine/text/FontLibrary.h"

namespace tz {

struct LanguageFonts {
  std::string code;      // "EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"
  std::string language;  // BCP 47 tag given to the shaper
  FontSpec fontA;
  FontSpec fontB;
};

// In the order of the language table.
const std::vector<LanguageFonts>& LanguageFontTable();
// The entry for a short code, or nullptr.
const LanguageFonts* FindLanguageFonts(const std::string& code);

}  // namespace tz
