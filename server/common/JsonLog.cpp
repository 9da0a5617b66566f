/*
 * LogEvent filters by the shared atomic level, builds the whole line in memory and takes the mutex
 * only for the write, so threads don't mix their lines and formatting doesn't hold others up.
 */
#include "server/common/JsonLog.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace tz::server {

namespace {
std::atomic<int> gLevel{static_cast<int>(LogLevel::Info)};
std::mutex gMutex;

const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warn:
      return "warn";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

std::string UtcNow() {
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<int>(ms % 1000));
  return buf;
}
}  // namespace

void SetLogLevel(LogLevel level) { gLevel = static_cast<int>(level); }

void LogEvent(LogLevel level, std::string_view event, nlohmann::json fields) {
  if (static_cast<int>(level) < gLevel.load()) return;
  // Adding keys below needs an object; anything else the caller passed is replaced by an empty
  // one.
  if (!fields.is_object()) fields = nlohmann::json::object();
  // These three keys overwrite caller fields of the same name.
  fields["ts"] = UtcNow();
  fields["level"] = LevelName(level);
  fields["event"] = std::string(event);
  // Compact output escapes line breaks inside strings, which keeps one event on one line; invalid
  // UTF-8 is replaced instead of throwing.
  std::string line = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  line.push_back('\n');
  std::lock_guard lock(gMutex);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace tz::server
