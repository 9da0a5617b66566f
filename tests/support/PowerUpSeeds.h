// Plays the main scene with the bot on many seeds at once, each client a process of its own,
// while a script hands out power-ups at random moments (in bursts, so that one often starts
// while another ends), and reports every stretch of more than `maxStuck` seconds in which the
// game sat outside the run with no dialog waiting for the player.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace tz::test {

struct SeedReport {
  uint64_t seed = 0;
  int exitStatus = -1;             // as waitpid gives it
  int dumps = 0;                   // snapshots read back
  std::vector<std::string> stuck;  // one text per stretch found
  std::string script;              // what the run was given
  std::string stderrTail;          // the end of its log, for a failure message
};

// The power-ups a run is handed: every kind with an effect on the hero, and the hoverboard.
// Each timed kind lasts a whole number of seconds chosen per seed, and a second power-up often
// follows the first just around its end, where one power-up ends while the next starts.
inline std::string PowerUpScript(uint64_t seed, double seconds) {
  struct Kind {
    const char* call;
    const char* durationField;  // null: no timer panel
  };
  static const Kind kKinds[] = {
      {"RunFunctionItem TypeItems.magnet 0 false", "timeUseMagnet"},
      {"RunFunctionItem TypeItems.sneaker 0 false", "timeUsePower"},
      {"RunFunctionItem TypeItems.xpoint 0 false", "timeUseXPoint"},
      {"RunFunctionItem TypeItems.jetpack 0 false", "timeUseRocket"},
      {"RunFunctionItem TypeItems.hoverbike 0 false", "timeUseCable"},
      {"UseSkis", "timeUseSkis"},
      {"RunFunctionItem TypeItems.trampoline 0 false", nullptr},
      {"RunFunctionItem TypeItems.balloon 0 false", nullptr},
      {"RunFunctionItem TypeItems.roadBonus 0 false", nullptr},
  };
  constexpr int kCount = static_cast<int>(std::size(kKinds));
  std::mt19937_64 rng(seed * 7919u + 17u);
  std::uniform_real_distribution<double> gap(2.0, 9.0), near(-0.2, 0.6), chance(0.0, 1.0);
  std::uniform_int_distribution<int> kind(0, kCount - 1), duration(3, 8);
  // (time, command) pairs, written in time order: a script runs its lines in order.
  std::vector<std::pair<double, std::string>> lines;
  lines.push_back({0.0, "set totalSkis 500"});
  std::vector<int> lasts(kCount, 0);
  for (int k = 0; k < kCount; ++k)
    if (kKinds[k].durationField) {
      lasts[k] = duration(rng);
      lines.push_back({0.0, std::string("set ") + kKinds[k].durationField + " [" +
                                std::to_string(lasts[k]) + "," + std::to_string(lasts[k]) + "]"});
    }
  for (double t = 4.0 + gap(rng); t < seconds - 1.0; t += gap(rng)) {
    int first = kind(rng);
    lines.push_back({t, std::string("call hero.") + kKinds[first].call});
    if (lasts[first] > 0 && chance(rng) < 0.7) {
      double then = t + lasts[first] + near(rng);
      lines.push_back({then, std::string("call hero.") + kKinds[kind(rng)].call});
      t = then;
    }
  }
  for (int t = 1; t < static_cast<int>(seconds); ++t) lines.push_back({t, "dump"});
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::ostringstream s;
  s.precision(10);
  for (const auto& [t, command] : lines) s << t << " " << command << "\n";
  return s.str();
}

// The stretches of a run's snapshots outside the run, longer than maxStuck seconds, in which
// no dialog waited for the player (the pause dialog shown, the save-me offer made).
inline std::vector<std::string> StuckStretches(const std::vector<nlohmann::json>& dumps,
                                               double maxStuck) {
  std::vector<std::string> found;
  double since = -1.0;
  int status = -1;
  auto close = [&](double t) {
    if (since >= 0.0 && t - since > maxStuck)
      found.push_back("status " + std::to_string(status) + " from " + std::to_string(since) +
                      " s to " + std::to_string(t) + " s");
    since = -1.0;
  };
  for (const nlohmann::json& d : dumps) {
    double t = d.value("t", 0.0);
    bool inMain = d.value("scene", "") == "main";
    int s = d["Modules"].value("statusGame", -1);
    bool waiting = (d.contains("pause") && d["pause"].value("shown", false)) ||
                   (d.contains("hero") && d["hero"].value("saveMeOffered", false));
    const int play = 2;
    if (!inMain || s == play || waiting) {
      close(t);
      continue;
    }
    if (since < 0.0) {
      since = t;
      status = s;
    }
  }
  if (!dumps.empty()) close(dumps.back().value("t", 0.0));
  return found;
}

// Runs `client` on every seed, `parallel` at a time, each for `seconds` of play.
inline std::vector<SeedReport> RunPowerUpSeeds(const std::string& client,
                                               const std::string& content,
                                               const std::vector<uint64_t>& seeds, double seconds,
                                               int parallel, double maxStuck) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tz-seeds-XXXXXX").string();
  std::vector<SeedReport> reports(seeds.size());
  if (!::mkdtemp(pattern.data())) return reports;
  const std::filesystem::path root = pattern;
  std::map<pid_t, size_t> running;
  size_t next = 0;
  auto start = [&](size_t i) {
    SeedReport& r = reports[i];
    r.seed = seeds[i];
    r.script = PowerUpScript(r.seed, seconds);
    std::filesystem::path dir = root / std::to_string(r.seed);
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "device-id") << "tzSeedRun00000000000000000000001\n";
    std::ofstream(dir / "script.txt") << r.script;
    std::vector<std::string> argv = {client,
                                     "--headless",
                                     "--scene",
                                     "main",
                                     "--autopilot",
                                     "--content",
                                     content,
                                     "--seed",
                                     std::to_string(r.seed),
                                     "--seconds",
                                     std::to_string(seconds),
                                     "--clock",
                                     "2026-03-05T10:00:00",
                                     "--data-dir",
                                     (dir / "data").string(),
                                     "--script",
                                     (dir / "script.txt").string(),
                                     "--dump",
                                     (dir / "dump.jsonl").string()};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string log = (dir / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) running[pid] = i;
    posix_spawn_file_actions_destroy(&actions);
  };
  auto finish = [&](size_t i, int status) {
    SeedReport& r = reports[i];
    r.exitStatus = status;
    std::filesystem::path dir = root / std::to_string(r.seed);
    std::vector<nlohmann::json> dumps;
    std::ifstream in(dir / "dump.jsonl");
    std::string line;
    while (std::getline(in, line)) {
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_discarded()) dumps.push_back(std::move(j));
    }
    r.dumps = static_cast<int>(dumps.size());
    r.stuck = StuckStretches(dumps, maxStuck);
    std::ifstream err(dir / "stderr.txt");
    std::stringstream ss;
    ss << err.rdbuf();
    std::string all = ss.str();
    r.stderrTail = all.size() > 2000 ? all.substr(all.size() - 2000) : all;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  };
  while (next < seeds.size() || !running.empty()) {
    while (next < seeds.size() && static_cast<int>(running.size()) < std::max(parallel, 1))
      start(next++);
    if (running.empty()) break;
    int status = 0;
    pid_t done = ::waitpid(-1, &status, 0);
    if (done < 0) {
      if (errno == EINTR) continue;
      break;
    }
    auto it = running.find(done);
    if (it == running.end()) continue;
    size_t i = it->second;
    running.erase(it);
    finish(i, status);
  }
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return reports;
}

// Children at once: a share of the machine, which other tests use too.
inline int SeedParallelism() {
  unsigned n = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(n / 4u, 2u, 4u));
}

}  // namespace tz::test
