// A text of the language tables by key, for the run's prompts. Defined with the tables
// (game/i18n/AllLanguages.cpp), which every module that shows these prompts links.
#pragma once
#include <string>

namespace tz {
// The text for `key` in language `indexLanguage` (English for an index out of range).
std::string LocalText(const std::string& key, int indexLanguage);
}  // namespace tz
