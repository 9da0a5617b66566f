// Seeded headless runs of the same client on two processors: the x86-64 build's program and
// the ARM64 cross build's (scripts/cross-arm64.sh) under qemu-user, with the same seed, script,
// install identifier, clock and content, each writing its dumps to a file, and the first place
// where the two files differ: line, frame, label and field, with both values.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace tz::test {

// Where the ARM64 program and its sysroot are, and how to start it; `missing` says what is
// not there (the comparison is skipped then).
struct Arm64Client {
  std::vector<std::string> command;  // qemu-aarch64 -L SYSROOT PROGRAM
  std::string missing;
};

inline std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::filesystem::path p = std::filesystem::path(dir.empty() ? "." : dir) / name;
    if (::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

// TZ_ARM64_BUILD names the cross build's folder; by default build-arm64 in the source tree.
inline Arm64Client FindArm64Client(const std::string& sourceDir) {
  Arm64Client c;
  const char* env = std::getenv("TZ_ARM64_BUILD");
  std::filesystem::path dir =
      env && *env ? std::filesystem::path(env) : std::filesystem::path(sourceDir) / "build-arm64";
  std::string qemu = FindOnPath("qemu-aarch64");
  std::filesystem::path program = dir / "app" / "tramzoom", sysroot = dir / "sysroot";
  if (qemu.empty())
    c.missing = "qemu-aarch64 is not installed";
  else if (!std::filesystem::exists(program) || !std::filesystem::exists(sysroot / ".tz-packages"))
    c.missing = "no ARM64 build in " + dir.string();
  if (!c.missing.empty()) {
    c.missing += " (scripts/cross-arm64.sh sets it up; ./check runs it unless TZ_ARM64=0)";
    return c;
  }
  c.command = {qemu, "-L", sysroot.string(), program.string()};
  return c;
}

// One seeded run: `command` plus the client's options, dumps to `dumpPath`, its messages to
// `dumpPath`.err. A fresh data folder holds the same install identifier for every run.
struct SeededRun {
  uint64_t seed = 1;
  double seconds = 30;
  std::string scriptPath, contentDir, dumpPath;
};

inline int RunClientProcess(const std::vector<std::string>& command, const SeededRun& run) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tz-cross-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return -1;
  std::ofstream(std::filesystem::path(pattern) / "device-id")
      << "tzTestInstall0000000000000000001\n";
  std::vector<std::string> argv = command;
  for (const char* a :
       {"--headless", "--scene", "main", "--autopilot", "--clock", "2026-03-05T10:00:00"})
    argv.push_back(a);
  argv.insert(argv.end(), {"--seed", std::to_string(run.seed), "--seconds",
                           std::to_string(run.seconds), "--script", run.scriptPath, "--dump",
                           run.dumpPath, "--data-dir", pattern, "--content", run.contentDir});
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  std::string errPath = run.dumpPath + ".err";
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, args[0], &files, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  int status = -1;
  if (rc == 0) waitpid(pid, &status, 0);
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
  if (rc != 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The path of the first field in which two dump objects differ ("" when none), JSON-pointer
// style with dots: "hero.y", "coins[653].x".
inline std::string FirstDifferentField(const nlohmann::json& a, const nlohmann::json& b,
                                       const std::string& path, std::string& values) {
  if (a.type() != b.type() || a.is_primitive()) {
    if (a == b) return {};
    values = a.dump() + " against " + b.dump();
    return path.empty() ? "(the whole line)" : path;
  }
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      std::string sub = path.empty() ? it.key() : path + "." + it.key();
      if (!b.contains(it.key())) {
        values = "only in the first";
        return sub;
      }
      std::string d = FirstDifferentField(*it, b[it.key()], sub, values);
      if (!d.empty()) return d;
    }
    for (auto it = b.begin(); it != b.end(); ++it)
      if (!a.contains(it.key())) {
        values = "only in the second";
        return path.empty() ? it.key() : path + "." + it.key();
      }
    return {};
  }
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    std::string d = FirstDifferentField(a[i], b[i], path + "[" + std::to_string(i) + "]", values);
    if (!d.empty()) return d;
  }
  if (a.size() != b.size()) {
    values = std::to_string(a.size()) + " against " + std::to_string(b.size()) + " entries";
    return path + ".length";
  }
  return {};
}

// "" when the two dump files are byte for byte the same; otherwise where they first differ.
inline std::string FirstDumpDifference(const std::string& pathA, const std::string& pathB) {
  std::ifstream a(pathA, std::ios::binary), b(pathB, std::ios::binary);
  if (!a || !b) return "cannot read " + (!a ? pathA : pathB);
  std::string la, lb;
  for (size_t line = 1;; ++line) {
    bool ga = static_cast<bool>(std::getline(a, la)), gb = static_cast<bool>(std::getline(b, lb));
    if (!ga && !gb) return {};
    if (ga != gb)
      return "line " + std::to_string(line) + ": only " + (ga ? pathA : pathB) + " goes on";
    if (la == lb) continue;
    std::ostringstream why;
    why << "line " << line;
    nlohmann::json ja = nlohmann::json::parse(la, nullptr, false);
    nlohmann::json jb = nlohmann::json::parse(lb, nullptr, false);
    if (ja.is_discarded() || jb.is_discarded()) {
      why << ": not JSON";
      return why.str();
    }
    why << " (frame " << ja.value("frame", -1) << ", label \"" << ja.value("label", "") << "\"): ";
    std::string values;
    std::string field = FirstDifferentField(ja, jb, "", values);
    if (field.empty())
      why << "the same values written differently";
    else
      why << "field " << field << ": " << values;
    return why.str();
  }
}

// A script that dumps once in each `step` seconds up to `seconds` (labels "t1", "t2"...), at
// the middle of each step: with the frame time as the step, one dump every frame (a time on
// a frame's edge could land on either frame).
inline std::string WriteDumpScript(const std::string& path, double step, double seconds) {
  std::ofstream out(path);
  int n = static_cast<int>(seconds / step + 1e-9);
  out.precision(9);
  for (int i = 1; i <= n; ++i) out << step * (i - 0.5) << " dump t" << i << "\n";
  return path;
}

}  // namespace tz::test
