// The engine's debug log: one spdlog logger named "tz", quiet by default in tests.
#pragma once
#include <spdlog/spdlog.h>

namespace tz {
spdlog::logger& Log();
}  // namespace tz
