// The few prompts the run shows before the language tables are loaded, by key.
#pragma once
#include <string>

namespace tz {
// The text for `key` in language `indexLanguage`; English is the fallback for every key.
std::string LocalText(const std::string& key, int indexLanguage);
}  // namespace tz
