// Process start to the first frame of the client, as a player starts it again: the client
// program is started afresh each run (`tramzoom --scene main --report-first-frame`) on one
// data folder that an untimed first start has filled (the saved progress, the linked shader
// programs), and timed from just before it is started to the moment its line "first frame
// ..." arrives (dynamic linking, the window and GL context, the setup, the loading scene's
// first frame drawn and shown). Headless, and in a window on a private Xvfb (llvmpipe).
// Prints each run and the median, minimum and maximum.
//
//   build/bench/tz_start_bench [--runs 9] [--headless-only] [--client build/app/tramzoom]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/VirtualScreen.h"

namespace {

// The time to the first frame in seconds, and the client's own line; negative on failure.
double TimeOneStart(const std::string& client, bool headless, const std::string& dataDir,
                    std::string* line) {
  std::vector<std::string> argv = {client,
                                   "--scene",
                                   "main",
                                   "--seconds",
                                   "5",
                                   "--report-first-frame",
                                   "--data-dir",
                                   dataDir,
                                   "--clock",
                                   "2026-03-05T10:00:00",
                                   "--score-service",
                                   "http://127.0.0.1:9/"};
  if (headless) argv.insert(argv.begin() + 1, "--headless");
  double seconds = -1.0;
  {
    tz::test::ChildProcess p;
    auto t0 = std::chrono::steady_clock::now();
    if (!p.Start(argv, -1, -1, "/dev/null")) return -1.0;
    while (auto l = p.ReadLine(std::chrono::seconds(30))) {
      if (l->rfind("first frame", 0) != 0) continue;
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      *line = *l;
      break;
    }
  }
  return seconds;
}

void Report(const char* what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%s: process start to first frame median %.3f s (min %.3f, max %.3f, %zu runs)\n",
              what, v[v.size() / 2], v.front(), v.back(), v.size());
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 9;
  bool windowed = true;
  std::string client =
      (std::filesystem::path(argv[0]).parent_path() / ".." / "app" / "tramzoom").string();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--headless-only") {
      windowed = false;
    } else if (a == "--client" && i + 1 < argc) {
      client = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--runs N] [--headless-only] [--client PATH]\n", argv[0]);
      return 2;
    }
  }
  tz::test::VirtualScreen screen;
  if (windowed) {
    std::string why;
    if (!screen.Start(480, 800, &why)) {
      std::fprintf(stderr, "tz_start_bench: %s\n", why.c_str());
      return 1;
    }
  }
  std::string dataDir =
      (std::filesystem::temp_directory_path() / ("tz-start-bench-" + std::to_string(getpid())))
          .string();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  // Headless and windowed starts take turns, so a change in the machine's load meets both;
  // round 0 is the untimed first start of each.
  std::vector<double> headless, window;
  for (int r = 0; r <= runs; ++r) {
    for (int mode = 0; mode < (windowed ? 2 : 1); ++mode) {
      std::string line;
      double s = TimeOneStart(client, mode == 0, dataDir, &line);
      if (s < 0) {
        std::fprintf(stderr, "tz_start_bench: %s gave no first frame (%s)\n", client.c_str(),
                     mode == 0 ? "headless" : "windowed");
        return 1;
      }
      if (r == 0) continue;
      (mode == 0 ? headless : window).push_back(s);
      std::printf("run %d %s: %.3f s; %s\n", r, mode == 0 ? "headless" : "windowed", s,
                  line.c_str());
    }
  }
  std::filesystem::remove_all(dataDir, ec);
  Report("headless", headless);
  if (windowed) Report("windowed", window);
  return 0;
}
