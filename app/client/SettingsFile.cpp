/*
 * Finds the data folder by scanning the raw arguments and appends the settings file's name.
 */
#include "SettingsFile.h"

#include <string_view>

namespace tz::client {

std::filesystem::path SettingsFileFor(int argc, const char* const* argv,
                                      const std::filesystem::path& defaultDataDir) {
  std::filesystem::path dir = defaultDataDir;
  constexpr std::string_view kOption = "--data-dir";
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // The next word is taken as the folder whatever it looks like. A final --data-dir with nothing
    // after it, or an empty --data-dir=, changes nothing.
    if (a == kOption && i + 1 < argc)
      dir = argv[++i];
    else if (a.size() > kOption.size() + 1 && a.substr(0, kOption.size()) == kOption &&
             a[kOption.size()] == '=')
      dir = std::string(a.substr(kOption.size() + 1));
  }
  return dir / kSettingsFileName;
}

}  // namespace tz::client
