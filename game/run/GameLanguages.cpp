/*
 * Answers the saved progress's language questions by passing them to the language list and the
 * country-code table; it holds no data of its own.
 */
#include "game/run/GameLanguages.h"

#include "game/i18n/AllLanguages.h"
#include "game/online/GetCountryPlayer.h"

namespace tz {

namespace {
bool InRange(int index) { return index >= 0 && static_cast<size_t>(index) < kLanguageCount; }
}  // namespace

int GameLanguages::IndexOfCode(std::string_view code) const {
  return AllLanguages::IndexOfLangShort(std::string(code));
}

// The range test comes first, so a bad index gives false and never reaches the array; Code does
// the same with an empty string.
bool GameLanguages::Offered(int index) const {
  return InRange(index) && AllLanguages::listSupport[static_cast<size_t>(index)];
}

std::string GameLanguages::Code(int index) const {
  return InRange(index) ? AllLanguages::listLangShort[static_cast<size_t>(index)] : std::string();
}

std::string GameLanguages::NoName(int index) const {
  return AllLanguages::Text("topNoName", index);
}

std::string GameLanguages::CodeOfSystemLanguage(std::string_view systemLanguage) const {
  return GetCountryPlayer::ToCountryCode(systemLanguage);
}

const GameLanguages& GameLanguages::Instance() {
  // Built on the first call and kept until the program ends, so the pointer that RegisterGameTypes
  // hands out stays valid.
  static const GameLanguages instance;
  return instance;
}

}  // namespace tz
