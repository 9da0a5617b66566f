// Runs a scene headless in this process with a script, and collects the dump lines.
#pragma once
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "client/ClientApp.h"

namespace tz::test {

struct RunResult {
  int exitCode = 0;
  std::vector<nlohmann::json> dumps;
  // The dump with this label (the last one if several); null json when absent.
  nlohmann::json At(const std::string& label) const {
    nlohmann::json found;
    for (auto& d : dumps)
      if (d.value("label", "") == label) found = d;
    return found;
  }
  std::string raw;
};

inline RunResult RunHeadless(const std::string& scene, const std::string& script,
                             double seconds, uint64_t seed = 1) {
  tz::client::Options o;
  o.headless = true;
  o.scene = scene;
  o.scriptText = script.empty() ? std::string("# nothing\n") : script;
  o.seconds = seconds;
  o.seed = seed;
  o.content = TZ_TEST_CONTENT_DIR;
  std::ostringstream out;
  o.dumpStream = &out;
  RunResult r;
  {
    tz::client::ClientApp app(o);
    r.exitCode = app.Run();
  }
  r.raw = out.str();
  std::istringstream in(r.raw);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) r.dumps.push_back(nlohmann::json::parse(line));
  return r;
}

}  // namespace tz::test
