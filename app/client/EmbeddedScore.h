// The score service the client runs in process when no service address is set: SQLite in the
// data folder, on loopback. A window takes the default port (127.0.0.1:8787), so a second
// client on the machine finds that port taken and uses the first one's service. A headless
// run starts one only when asked (--score-service embedded), on a free port of its own.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "server/score/ScoreService.h"

namespace tz::client {

inline constexpr const char* kEmbeddedScoreListen = "127.0.0.1:8787";

struct EmbeddedScore {
  std::unique_ptr<score::ScoreService> service;  // empty when another one is used
  std::string base;                              // the base address for the links
  std::string note;                              // what happened, for the log
};

EmbeddedScore StartEmbeddedScore(const std::filesystem::path& dataDir,
                                 const std::string& contentDir, bool headless);

}  // namespace tz::client
