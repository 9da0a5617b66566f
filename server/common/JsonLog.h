// Structured log: one JSON object per line on standard error, written whole under a lock.
// Callers pass only operational facts (events, endpoints, counts, error texts of the
// service itself); player ids, names, addresses and pictures are never given to it.
#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

namespace tz::server {

enum class LogLevel { Debug, Info, Warn, Error };

// Lines below `level` are dropped (default Info).
void SetLogLevel(LogLevel level);
// Appends "ts" (UTC, milliseconds), "level" and "event" to `fields` and writes the line.
void LogEvent(LogLevel level, std::string_view event,
              nlohmann::json fields = nlohmann::json::object());

}  // namespace tz::server
