// The score service the client runs in process when no service address is set: SQLite in the
// data folder, on a free loopback port. A windowed client writes that address to
// $XDG_RUNTIME_DIR/tramzoom/score-service (else /tmp/tramzoom-UID/score-service), so a second
// client of the same user that finds the file and the port answering uses the first one's
// service. A headless run starts one only when asked (--score-service embedded) and never
// shares it.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "server/score/ScoreService.h"

namespace tz::client {

struct EmbeddedScore {
  std::unique_ptr<score::ScoreService> service;  // empty when another one is used
  std::string base;                              // the base address for the links
  std::string note;                              // what happened, for the log
};

EmbeddedScore StartEmbeddedScore(const std::filesystem::path& dataDir,
                                 const std::string& contentDir, bool headless);

}  // namespace tz::client
