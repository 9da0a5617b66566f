// The engine's debug log: one spdlog logger named "tz", quiet by default in tests. And the
// program's messages to its user ("tramzoom: the saved progress was not written"): the logger
// "tramzoom", each message one line as given, on stderr on a desktop; RouteLogToSystem
// (engine/platform/Platform.h) sends both to the phone's system log.
#pragma once
#include <spdlog/spdlog.h>

#include <string_view>

namespace tz {
spdlog::logger& Log();
spdlog::logger& UserLog();
// One message line to the user (a trailing newline of `line` is dropped: the line ends there).
void SayToUser(std::string_view line);
}  // namespace tz
