// The score service a client runs in process when no service address is set: SQLite
// (scores.sqlite3) in the client's data folder, on a loopback port the system picks for it.
// SharedScoreService.h says how the windowed clients of one user share one. The store is SQLite
// in WAL mode with a busy timeout, so two processes may open one file (a client beside a
// tramzoom-score started on its folder, or two services on one folder) and each sees the
// other's posts.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "server/score/ScoreService.h"

namespace tz::client {

struct EmbeddedScore {
  std::unique_ptr<score::ScoreService> service;  // empty when it could not start
  std::string base;                              // the base address for the links
  std::string note;                              // what happened, for the log
};

EmbeddedScore StartEmbeddedScore(const std::filesystem::path& dataDir,
                                 const std::string& contentDir);

}  // namespace tz::client
