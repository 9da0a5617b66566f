#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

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
}  // namespace tz
