// Runs a scene headless in this process with a script, and collects the dump lines. Every run
// keeps its saved progress in a data folder of its own (a fresh temporary folder unless one is
// given), so tests never touch the real home folder.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "client/ClientApp.h"

namespace tz::test {

// One step of a path into a dump: a member of an object by name, or an item of a list.
struct DumpStep {
  DumpStep(const char* name) : key(name) {}           // NOLINT: a path is written as its words
  DumpStep(const std::string& name) : key(name) {}    // NOLINT
  DumpStep(int item) : index(item), isIndex(true) {}  // NOLINT
  std::string key;
  int index = 0;
  bool isIndex = false;
};

// The value at `path` inside `json`. A step that is not there (a missing member, an item past
// the end, a step into a value that is neither object nor list) fails the calling test,
// naming `where` and the path, and gives a null json. A const json's operator[] would instead
// read past the end of the object: undefined behaviour in a Release build, where it has no
// assertion, so a test could read garbage instead of failing.
inline const nlohmann::json& FieldAt(const nlohmann::json& json, std::string_view where,
                                     std::initializer_list<DumpStep> path) {
  static const nlohmann::json none;
  const nlohmann::json* at = &json;
  std::string walked;
  for (const DumpStep& step : path) {
    walked += step.isIndex ? "[" + std::to_string(step.index) + "]"
                           : (walked.empty() ? "" : ".") + step.key;
    const nlohmann::json* next = nullptr;
    if (step.isIndex) {
      if (at->is_array() && step.index >= 0 && static_cast<size_t>(step.index) < at->size())
        next = &(*at)[static_cast<size_t>(step.index)];
    } else if (at->is_object()) {
      if (auto it = at->find(step.key); it != at->end()) next = &*it;
    }
    if (!next) {
      ADD_FAILURE() << where << " has no " << walked << " (there: " << at->dump().substr(0, 300)
                    << ")";
      return none;
    }
    at = next;
  }
  return *at;
}

template <typename... Steps>
const nlohmann::json& Field(const nlohmann::json& json, std::string_view where,
                            const Steps&... path) {
  return FieldAt(json, where, {DumpStep(path)...});
}

struct RunResult {
  int exitCode = 0;
  std::vector<nlohmann::json> dumps;
  // The dump with this label (the last one if several); a null json when absent. The
  // reference, and any reference into it, lives as long as this result; on a temporary result
  // it would dangle at once, so that call does not compile (keep the result in a variable).
  const nlohmann::json& At(const std::string& label) const& {
    static const nlohmann::json none;
    const nlohmann::json* d = Find(label);
    return d ? *d : none;
  }
  const nlohmann::json& At(const std::string& label) const&& = delete;
  // The value at `path` (member names and list items) in the dump with this label: Get("run",
  // "Modules", "statusGame"). A missing dump or step fails the test, naming both (FieldAt).
  template <typename... Steps>
  const nlohmann::json& Get(const std::string& label, const Steps&... path) const& {
    static const nlohmann::json none;
    const nlohmann::json* d = Find(label);
    if (!d) {
      ADD_FAILURE() << "no dump labelled \"" << label << "\"";
      return none;
    }
    return FieldAt(*d, "dump \"" + label + "\"", {DumpStep(path)...});
  }
  template <typename... Steps>
  const nlohmann::json& Get(const std::string& label, const Steps&... path) const&& = delete;
  std::string raw;

 private:
  const nlohmann::json* Find(const std::string& label) const {
    for (auto d = dumps.rbegin(); d != dumps.rend(); ++d)
      if (d->is_object() && d->value("label", "") == label) return &*d;
    return nullptr;
  }
};

// The install identifier of every fresh run folder: a fixed one, so two fresh runs with the
// same seed and script scramble their saved values alike and dump the same bytes.
inline constexpr const char* kTestDeviceId = "tzTestInstall0000000000000000001";

// Where a run keeps its saved progress and when its local clock starts.
struct RunPlace {
  // Empty: a fresh temporary folder with kTestDeviceId, removed after the run.
  std::string dataDir;
  // "YYYY-MM-DDTHH:MM:SS" (a fixed start, so runs repeat); empty: the device's own clock.
  std::string clock = "2026-03-05T10:00:00";
  // The bot plays (the client's --autopilot).
  bool autopilot = false;
  // A folder searched after the content folder, for fixture scenes (empty: none).
  std::string fixtures;
  // The screen the run's touches and layout are on (the client's --screen).
  int screenWidth = 480, screenHeight = 800;
  // The score service's base address (the client's --score-service; empty: its default).
  std::string scoreService;
  // Called after every frame with the run's world, for checks a dump cannot make.
  std::function<bool(World&)> onFrame;
};

// A fresh folder under the system's temporary folder holding kTestDeviceId; empty when none
// could be made.
inline std::string MakeTempDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tz-run-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return {};
  std::ofstream(std::filesystem::path(pattern) / "device-id") << kTestDeviceId << "\n";
  return pattern;
}

inline RunResult RunHeadless(const RunPlace& place, const std::string& scene,
                             const std::string& script, double seconds, uint64_t seed = 1) {
  RunResult r;
  std::string tempDir;
  tz::client::Options o;
  o.dataDir = place.dataDir;
  if (o.dataDir.empty()) {
    o.dataDir = tempDir = MakeTempDataDir();
    if (tempDir.empty()) {  // never fall back to the real home folder
      r.exitCode = 1;
      return r;
    }
  }
  o.clock = place.clock;
  o.autopilot = place.autopilot;
  o.headless = true;
  o.scene = scene;
  o.scriptText = script.empty() ? std::string("# nothing\n") : script;
  o.seconds = seconds;
  o.seed = seed;
  o.content = TZ_TEST_CONTENT_DIR;
  o.contentExtra = place.fixtures;
  o.windowWidth = place.screenWidth;
  o.windowHeight = place.screenHeight;
  if (!place.scoreService.empty()) o.scoreService = place.scoreService;
  o.onFrame = place.onFrame;
  std::ostringstream out;
  o.dumpStream = &out;
  {
    tz::client::ClientApp app(o);
    r.exitCode = app.Run();
  }
  if (!tempDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir, ec);
  }
  r.raw = out.str();
  std::istringstream in(r.raw);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) r.dumps.push_back(nlohmann::json::parse(line));
  return r;
}

inline RunResult RunHeadless(const std::string& scene, const std::string& script, double seconds,
                             uint64_t seed = 1) {
  return RunHeadless(RunPlace{}, scene, script, seconds, seed);
}

}  // namespace tz::test
