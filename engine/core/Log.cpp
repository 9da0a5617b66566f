#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace tz {
spdlog::logger& Log() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = spdlog::stderr_color_mt("tz");
    l->set_pattern("[%L] %v");
    l->set_level(spdlog::level::warn);
    return l;
  }();
  return *logger;
}

spdlog::logger& UserLog() {
  // The bare text, no colour: scripts and tests read these lines from stderr as they are.
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = spdlog::stderr_logger_mt("tramzoom");
    l->set_pattern("%v");
    l->set_level(spdlog::level::info);
    l->flush_on(spdlog::level::info);
    return l;
  }();
  return *logger;
}

void SayToUser(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  UserLog().info("{}", line);
}
}  // namespace tz
