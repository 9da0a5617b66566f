// The client's settings file: `settings.ini` in the data folder (the one `--data-dir` names,
// else the default one), where a desktop player or an operator sets the deployment settings
// the command line also takes (the score service's address, the geocoder, the machine's
// position) as `name = value` lines.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tz::client {

inline constexpr const char* kSettingsFileName = "settings.ini";
// The long options the file may set, without their dashes.
inline const std::vector<std::string> kSettingsFileOptions = {"score-service", "geocoder",
                                                              "location"};

// The settings file of the data folder the command line names (`--data-dir DIR` or
// `--data-dir=DIR`, the last one given), else of `defaultDataDir`.
std::filesystem::path SettingsFileFor(int argc, const char* const* argv,
                                      const std::filesystem::path& defaultDataDir);

}  // namespace tz::client
