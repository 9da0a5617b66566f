// AllLanguages: the eleven display languages in their fixed order (own names, short codes,
// which are offered) and the texts the saved-progress load needs. Every list has one entry
// per language, indexed by Modules::indexLanguage.
#pragma once
#include <array>
#include <string>

namespace tz {

inline constexpr size_t kLanguageCount = 11;

struct AllLanguages {
  AllLanguages() = delete;

  using PerLanguage = std::array<std::string, kLanguageCount>;

  // Whether each language is offered in the language list; all of them are.
  static const std::array<bool, kLanguageCount> listSupport;
  // The language's own name, as the language list shows it.
  static const PerLanguage listLanguage;
  // The code stored under "SaveSetLanguage" and matched by language detection.
  static const PerLanguage listLangShort;
  // The placeholder name of a player who is not logged in to the social network.
  static const PerLanguage topNoName;

  // Index of `code` in listLangShort, or -1.
  static int IndexOfLangShort(const std::string& code);
};

}  // namespace tz
