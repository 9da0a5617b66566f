// Frame time and draw calls of the running world in a 480 x 800 window (or --size): the client's
// own windowed loop (a fixed 1/60 s step so every run shows the same frames, no vsync) on a private
// Xvfb screen, so the GL is Mesa's software renderer (llvmpipe) as on CI. Each run reports the
// median, 90th percentile and largest frame time (world step, drawing and showing the picture) and
// the median and largest draw calls per frame, over the frames after the loading scene and a first
// second of warming up; the summary is the median over the runs. LP_NUM_THREADS sets
// llvmpipe's threads (the figure depends on it: say which one). Each run also reports the
// processor time the whole process spent per frame over the same frames (every thread, the
// rasterizer's included): on a machine others load it moves much less than the wall time, so
// it tells two builds apart where frame times are too noisy to. The texture memory is the most
// the renderer held in a run (every picture's mipmap levels, the UI's included).
//
//   build/bench/tz_render_bench [--scene track_test] [--seconds 10] [--runs 5] [--size 480x800]
//                               [--use-display]
//                               [--gles]   (an OpenGL ES 3.0 context over EGL under Mesa)
//                               [--autopilot]   (the bot plays from the menu on: the run itself)
//                               [--script FILE]   (a timeline of inputs: a tour of the pages)
//                               [--content DIR]   (another content root, say a baseline's)
//                               [--longest N]   (list each run's N longest frames: when, and
//                                                the game's step, draw list and GL parts)
//                               [--tour]   (the page tour: --scene main --script
//                                           bench/page_tour.txt --seconds 36 --runs 3, every
//                                           frame after the loading scene counted, none left
//                                           out to warm up; p99 and the maximum with its moment,
//                                           the script line before it and the page and dialogs
//                                           that showed; the load average beside each run)
// Each run also reports its resident memory at the end (with --runs 1, the process's alone).
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/ClientApp.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSettings.h"
#include "game/screens/ScreenDump.h"
#include "support/VirtualScreen.h"

namespace {

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * (v.size() - 1) + 0.5)];
}

// Processor time of the whole process, every thread (llvmpipe's rasterizer threads too).
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The process's resident memory in KiB (VmRSS of /proc/self/status), 0 where unknown.
long ResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// The machine's 1-minute load average (the figures depend on what else runs), -1 where unknown.
double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double one = -1;
  in >> one;
  return one;
}

// One page's figures in one run: its frames (the page and dialogs that showed after them).
struct PageFigures {
  size_t frames = 0;
  double median = 0, p99 = 0, max = 0;  // ms
  double callsMedian = 0, callsMax = 0, trianglesMedian = 0;
};

// Each page's figures of every run, by the page's name in the order the tour first shows it.
using PageTable = std::vector<std::pair<std::string, std::vector<PageFigures>>>;

std::vector<PageFigures>& PageRow(PageTable& table, const std::string& page) {
  for (auto& [name, row] : table)
    if (name == page) return row;
  table.emplace_back(page, std::vector<PageFigures>{});
  return table.back().second;
}

// The per-page table: over the runs, the median of each run's median, p99, draw calls and
// triangles, and the largest frame of any run.
void PrintPageTable(const PageTable& table, int runs) {
  std::printf(
      "per page over %d run(s) (median of the runs; max: the largest of any run; frames: a "
      "run's median):\n",
      runs);
  std::printf("  %-44s %7s %8s %8s %8s %6s %6s %9s\n", "page (+ dialogs)", "frames", "median",
              "p99", "max", "calls", "calls", "triangles");
  std::printf("  %-44s %7s %8s %8s %8s %6s %6s %9s\n", "", "", "ms", "ms", "ms", "median", "max",
              "median");
  for (const auto& [name, row] : table) {
    std::vector<double> frames, medians, p99s, calls, triangles;
    double max = 0, callsMax = 0;
    for (const PageFigures& f : row) {
      frames.push_back(static_cast<double>(f.frames));
      medians.push_back(f.median);
      p99s.push_back(f.p99);
      calls.push_back(f.callsMedian);
      triangles.push_back(f.trianglesMedian);
      max = std::max(max, f.max);
      callsMax = std::max(callsMax, f.callsMax);
    }
    std::printf("  %-44s %7.0f %8.2f %8.2f %8.2f %6.0f %6.0f %9.0f\n", name.c_str(),
                Quantile(frames, 0.5), Quantile(medians, 0.5), Quantile(p99s, 0.5), max,
                Quantile(calls, 0.5), callsMax, Quantile(triangles, 0.5));
  }
}

// A script's lines by their moment (blank and comment lines left out).
std::vector<std::pair<double, std::string>> ScriptLines(const std::string& text) {
  std::vector<std::pair<double, std::string>> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    char* end = nullptr;
    double at = std::strtod(line.c_str(), &end);
    if (end == line.c_str()) continue;
    out.emplace_back(at, line);
  }
  return out;
}

// The tour's runs each in a process of its own, as a player's start is: the glyphs, the parsed
// content and the driver's compiled code of one run would otherwise serve the next. Runs this
// program again with --runs 1 for each, passes its lines on and sums up their figures.
int TourInProcesses(int argc, char** argv, int runs) {
  std::string command = std::string("'") + argv[0] + "'";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--runs") {
      ++i;
      continue;
    }
    std::string quoted;
    for (char c : a) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += " '" + quoted + "'";
  }
  command += " --runs 1 --tour-child";
  std::vector<double> medians, p99s, maxes, loads;
  double worst = -1;
  std::string worstAt;
  PageTable pages;
  for (int r = 0; r < runs; ++r) {
    FILE* child = popen(command.c_str(), "r");
    if (!child) {
      std::fprintf(stderr, "tz_render_bench: cannot start %s\n", argv[0]);
      return 1;
    }
    char buffer[4096];
    bool got = false;
    while (std::fgets(buffer, sizeof buffer, child)) {
      double median = 0, p99 = 0, max = 0, load = 0;
      if (std::sscanf(buffer, "tour figures: median %lf p99 %lf max %lf load %lf", &median, &p99,
                      &max, &load) == 4) {
        got = true;
        medians.push_back(median);
        p99s.push_back(p99);
        maxes.push_back(max);
        loads.push_back(load);
        const char* where = std::strstr(buffer, " where ");
        if (max > worst && where) {
          worst = max;
          worstAt = std::string(where + 7);
          while (!worstAt.empty() && worstAt.back() == '\n') worstAt.pop_back();
        }
        continue;
      }
      PageFigures f;
      int nameAt = 0;
      if (std::sscanf(buffer,
                      "tour page: frames %zu median %lf p99 %lf max %lf calls %lf %lf triangles "
                      "%lf | %n",
                      &f.frames, &f.median, &f.p99, &f.max, &f.callsMedian, &f.callsMax,
                      &f.trianglesMedian, &nameAt) == 7 &&
          nameAt > 0) {
        std::string name = buffer + nameAt;
        while (!name.empty() && name.back() == '\n') name.pop_back();
        PageRow(pages, name).push_back(f);
        continue;
      }
      std::string line = buffer;
      for (const char* head : {"  tour run 1:", "run 1:"})
        if (line.rfind(head, 0) == 0)
          line.replace(
              0, std::strlen(head),
              std::string(head).substr(0, std::strlen(head) - 2) + std::to_string(r + 1) + ":");
      if (line.rfind("main at ", 0) == 0) continue;  // the one-run summary the run makes
      std::fputs(line.c_str(), stdout);
    }
    if (pclose(child) != 0 || !got) {
      std::fprintf(stderr, "tz_render_bench: tour run %d failed\n", r + 1);
      return 1;
    }
    std::fflush(stdout);
  }
  PrintPageTable(pages, runs);
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf(
      "page tour, %d runs each in its own process (LP_NUM_THREADS=%s): frame time median %.2f "
      "ms, p99 %.2f ms, max median %.2f ms, largest %.2f ms %s; load average %.1f to %.1f\n",
      runs, threads ? threads : "unset", Quantile(medians, 0.5), Quantile(p99s, 0.5),
      Quantile(maxes, 0.5), worst, worstAt.c_str(), *std::min_element(loads.begin(), loads.end()),
      *std::max_element(loads.begin(), loads.end()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scene = "track_test";
  std::string fromDataDir;  // saved progress each run starts from (empty: none)
  std::string script;
  double seconds = 10.0;
  int runs = 5;
  bool useDisplay = false;
  int width = 480, height = 800;
  bool gles = false;
  bool autopilot = false;
  int longest = 0;  // how many of each run's longest frames to list
  bool tour = false;
  bool tourChild = false;  // one run of a tour started by TourInProcesses
  bool secondsGiven = false, runsGiven = false;
  std::string content = TZ_TEST_CONTENT_DIR;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--scene")
      scene = next();
    else if (a == "--seconds")
      seconds = std::atof(next().c_str()), secondsGiven = true;
    else if (a == "--runs")
      runs = std::max(1, std::atoi(next().c_str())), runsGiven = true;
    else if (a == "--tour")
      tour = true;
    else if (a == "--tour-child")
      tourChild = true;
    else if (a == "--autopilot")
      autopilot = true;
    else if (a == "--content")
      content = next();
    else if (a == "--use-display")
      useDisplay = true;
    else if (a == "--size" && std::sscanf(next().c_str(), "%dx%d", &width, &height) == 2 &&
             width > 0 && height > 0)
      continue;
    else if (a == "--script") {
      std::ifstream in(next());
      std::stringstream text;
      text << in.rdbuf();
      script = text.str();
      if (script.empty()) {
        std::fprintf(stderr, "tz_render_bench: --script names no readable script\n");
        return 2;
      }
    } else if (a == "--gles")
      gles = true;
    else if (a == "--from-data-dir")
      fromDataDir = next();
    else if (a == "--longest")
      longest = std::max(0, std::atoi(next().c_str()));
    else {
      std::fprintf(stderr,
                   "usage: %s [--scene NAME] [--seconds S] [--runs N] [--size WxH] [--use-display] "
                   "[--gles] [--autopilot] [--content DIR] [--script FILE] [--from-data-dir DIR] "
                   "[--longest N] [--tour]\n",
                   argv[0]);
      return 2;
    }
  }
  if (tour) {
    scene = "main";
    if (!secondsGiven) seconds = 36.0;
    if (!runsGiven) runs = 3;
    if (runs > 1) return TourInProcesses(argc, argv, runs);
    if (script.empty()) {
      const std::string path =
          (std::filesystem::path(TZ_TEST_CONTENT_DIR).parent_path() / "bench" / "page_tour.txt")
              .string();
      std::ifstream in(path);
      std::stringstream text;
      text << in.rdbuf();
      script = text.str();
      if (script.empty()) {
        std::fprintf(stderr, "tz_render_bench: cannot read the tour %s\n", path.c_str());
        return 2;
      }
    }
  }
  const std::vector<std::pair<double, std::string>> lines = ScriptLines(script);
  if (gles) {
    // An OpenGL ES 3.0 context only, over EGL under Mesa (the phone's API).
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
    setenv("SDL_VIDEO_X11_FORCE_EGL", "1", 1);
  }
  tz::test::VirtualScreen screen;
  if (!useDisplay) {
    std::string why;
    if (!screen.Start(width, height, &why)) {
      std::fprintf(stderr, "tz_render_bench: %s\n", why.c_str());
      return 1;
    }
  }
  std::string dataDir =
      (std::filesystem::temp_directory_path() / ("tz-render-bench-" + std::to_string(getpid())))
          .string();
  std::vector<double> medians, p90s, maxes, callMedians, callMax, stepMaxes, rss, cpuPerFrame;
  std::vector<double> triangleMedians, triangleMax, instanceMedians;
  std::vector<double> p99s, loads;
  std::string worstAt;  // the longest frame of all runs: its moment, script line and page
  double worst = 0;
  PageTable pages;  // the tour's pages in this process's runs
  for (int r = 0; r < runs; ++r) {
    // Every run starts from the same saved progress: a copy of --from-data-dir (a mission
    // taken, for one), else none.
    std::error_code copyError;
    std::filesystem::remove_all(dataDir, copyError);
    if (!fromDataDir.empty()) {
      std::filesystem::copy(fromDataDir, dataDir, std::filesystem::copy_options::recursive,
                            copyError);
      std::filesystem::remove(std::filesystem::path(dataDir) / "preferences.lock", copyError);
    }
    tz::client::Options o;
    o.scene = scene;
    o.autopilot = autopilot;
    if (!script.empty()) o.scriptText = script;
    o.seconds = seconds;
    o.frameDt = 1.0 / 60.0;
    o.fixedStepWindowed = true;
    o.vsync = false;
    o.gles = gles;
    o.content = content;
    o.dataDir = dataDir;
    o.windowWidth = width;
    o.windowHeight = height;
    o.clock = "2026-03-05T10:00:00";
    std::vector<double> frames, uiParts, glParts;
    std::vector<int> calls;
    o.frameSeconds = &frames;
    o.frameDrawCalls = &calls;
    o.frameUiSeconds = &uiParts;
    o.frameGlSeconds = &glParts;
    // Which frames the loading scene drew: they are not the game's frames.
    std::vector<bool> loading;
    std::vector<double> cpu;  // the process's processor time (every thread) after each frame
    std::vector<double> triangles, instances;  // the world's triangles and objects sent
    uint64_t textureBytes = 0;                 // the most the renderer held
    long rssKb = 0;
    // The page and dialogs each frame showed (the tour's; empty for the loading scene's).
    std::vector<std::string> shown;
    int warmUpLeftAtEnd = -1;  // the warm-up steps left when the loading scene ended
    const double loadBefore = LoadAverage();
    o.onFrame = [&](tz::World& w) {
      const bool isLoading = tz::SceneManager::Of(w).activeScene() == "loading";
      if (!isLoading && warmUpLeftAtEnd < 0)
        warmUpLeftAtEnd = tz::RenderSettings::Of(w).frame.warmUpLeft;
      if (tour) shown.push_back(isLoading ? std::string() : tz::ShownScreens(w));
      loading.push_back(isLoading);
      cpu.push_back(ProcessCpuSeconds());
      const tz::FrameFigures& f = tz::RenderSettings::Of(w).frame;
      triangles.push_back(f.triangles);
      instances.push_back(f.instances);
      textureBytes = std::max(textureBytes, f.textureBytes);
      return true;
    };
    std::ostringstream sink;
    o.dumpStream = &sink;
    int code;
    {
      tz::client::ClientApp app(o);
      code = app.Run();
      rssKb = ResidentKb();  // with the run's world still up
    }
    if (code != 0 || frames.size() < 10) {
      std::fprintf(stderr, "tz_render_bench: the run failed (exit code %d)\n", code);
      return 1;
    }
    // The loading scene's frames are left out, and the first second of the scene after it
    // warms up (first uploads of meshes and pictures); the tour counts every frame after the
    // loading scene.
    size_t first = 0;
    while (first < loading.size() && loading[first]) ++first;
    size_t skip = tour ? first : first + std::min<size_t>(60, (frames.size() - first) / 4);
    if (skip + 10 > frames.size()) {
      std::fprintf(stderr, "tz_render_bench: the run drew too few frames after loading\n");
      return 1;
    }
    std::vector<double> steady(frames.begin() + skip, frames.end());
    std::vector<double> c(calls.begin() + skip, calls.end());
    medians.push_back(Quantile(steady, 0.5) * 1000.0);
    p90s.push_back(Quantile(steady, 0.9) * 1000.0);
    p99s.push_back(Quantile(steady, 0.99) * 1000.0);
    loads.push_back(LoadAverage());
    maxes.push_back(*std::max_element(steady.begin(), steady.end()) * 1000.0);
    callMedians.push_back(Quantile(c, 0.5));
    callMax.push_back(*std::max_element(c.begin(), c.end()));
    std::vector<double> t(triangles.begin() + skip, triangles.end());
    triangleMedians.push_back(Quantile(t, 0.5));
    triangleMax.push_back(*std::max_element(t.begin(), t.end()));
    instanceMedians.push_back(
        Quantile(std::vector<double>(instances.begin() + skip, instances.end()), 0.5));
    cpuPerFrame.push_back((cpu.back() - cpu[skip - 1]) / static_cast<double>(cpu.size() - skip) *
                          1000.0);
    // The game's own share of each frame: what is left of it without the canvases' draw list
    // and the GL work (a page's opening, a purchase saved, a reply parsed).
    double stepMax = 0;
    for (size_t i = skip; i < frames.size(); ++i)
      stepMax = std::max(stepMax, frames[i] - uiParts[i] - glParts[i]);
    stepMaxes.push_back(stepMax * 1000.0);
    rss.push_back(static_cast<double>(rssKb) / 1024.0);
    std::printf(
        "run %d: %zu frames, frame time median %.2f ms, p90 %.2f ms, max %.2f ms (game step max "
        "%.2f ms); draw calls median %.0f, max %.0f; triangles median %.0f, max %.0f; objects "
        "median %.0f; resident %.1f MB at the end; processor time %.2f ms a frame; textures "
        "%.2f MB\n",
        r + 1, steady.size(), medians.back(), p90s.back(), maxes.back(), stepMaxes.back(),
        callMedians.back(), callMax.back(), triangleMedians.back(), triangleMax.back(),
        instanceMedians.back(), rss.back(), cpuPerFrame.back(),
        static_cast<double>(textureBytes) / (1024.0 * 1024.0));
    if (tour) {
      // The longest frame: its moment on the script's clock, the last line before it.
      size_t at = skip;
      for (size_t i = skip; i < frames.size(); ++i)
        if (frames[i] > frames[at]) at = i;
      const double t = static_cast<double>(at + 1) / 60.0;
      std::string line = "(before the first line)";
      for (const auto& [when, text] : lines)
        if (when <= t + 1e-9) line = text;
      // The same without the scene change and the menu's first second: the pages' own.
      double pagesMax = 0;
      for (size_t i = std::min(frames.size(), first + 60); i < frames.size(); ++i)
        pagesMax = std::max(pagesMax, frames[i] * 1000.0);
      char where[512];
      std::snprintf(where, sizeof where,
                    "at %.2f s, after `%s`, showing %s (from the menu's second second on: max "
                    "%.2f ms)",
                    t, line.c_str(), at < shown.size() ? shown[at].c_str() : "?", pagesMax);
      std::printf(
          "  tour run %d: frame time median %.2f ms, p99 %.2f ms, max %.2f ms %s; load average "
          "%.1f before, %.1f after; warm-up steps left as the loading scene ended: %d\n",
          r + 1, medians.back(), p99s.back(), maxes.back(), where, loadBefore, loads.back(),
          warmUpLeftAtEnd);
      if (maxes.back() > worst) {
        worst = maxes.back();
        worstAt = where;
      }
      // Each page's own frames.
      std::vector<std::string> order;
      for (size_t i = skip; i < frames.size() && i < shown.size(); ++i)
        if (std::find(order.begin(), order.end(), shown[i]) == order.end())
          order.push_back(shown[i]);
      for (const std::string& name : order) {
        std::vector<double> ms, pageCalls, pageTriangles;
        for (size_t i = skip; i < frames.size() && i < shown.size(); ++i)
          if (shown[i] == name) {
            ms.push_back(frames[i] * 1000.0);
            pageCalls.push_back(calls[i]);
            pageTriangles.push_back(triangles[i]);
          }
        PageFigures f;
        f.frames = ms.size();
        f.median = Quantile(ms, 0.5);
        f.p99 = Quantile(ms, 0.99);
        f.max = *std::max_element(ms.begin(), ms.end());
        f.callsMedian = Quantile(pageCalls, 0.5);
        f.callsMax = *std::max_element(pageCalls.begin(), pageCalls.end());
        f.trianglesMedian = Quantile(pageTriangles, 0.5);
        if (tourChild)
          std::printf(
              "tour page: frames %zu median %.3f p99 %.3f max %.3f calls %.0f %.0f triangles "
              "%.0f | %s\n",
              f.frames, f.median, f.p99, f.max, f.callsMedian, f.callsMax, f.trianglesMedian,
              name.c_str());
        else
          PageRow(pages, name).push_back(f);
      }
      if (tourChild)
        std::printf("tour figures: median %.3f p99 %.3f max %.3f load %.1f where %s\n",
                    medians.back(), p99s.back(), maxes.back(), loads.back(), where);
    }
    if (longest > 0) {
      // The longest frames, by the moment of the run (seconds) and their parts.
      std::vector<size_t> order;
      for (size_t i = skip; i < frames.size(); ++i) order.push_back(i);
      std::sort(order.begin(), order.end(),
                [&](size_t a, size_t b) { return frames[a] > frames[b]; });
      order.resize(std::min(order.size(), static_cast<size_t>(longest)));
      for (size_t i : order)
        std::printf("  t %.2f s: %.2f ms (step %.2f, ui %.2f, gl %.2f)\n", (i + 1) / 60.0,
                    frames[i] * 1000.0, (frames[i] - uiParts[i] - glParts[i]) * 1000.0,
                    uiParts[i] * 1000.0, glParts[i] * 1000.0);
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf(
      "%s at %dx%d (LP_NUM_THREADS=%s), %d runs of %.0f s: frame time median %.2f ms "
      "(p90 %.2f ms, max of a run: median %.2f ms, largest %.2f ms; game step max of a run: "
      "median %.2f ms, largest %.2f ms), draw calls median %.0f, max %.0f; triangles median %.0f, "
      "max %.0f; processor time (all threads) median %.2f ms a frame\n",
      scene.c_str(), width, height, threads ? threads : "unset", runs, seconds,
      Quantile(medians, 0.5), Quantile(p90s, 0.5), Quantile(maxes, 0.5),
      *std::max_element(maxes.begin(), maxes.end()), Quantile(stepMaxes, 0.5),
      *std::max_element(stepMaxes.begin(), stepMaxes.end()), Quantile(callMedians, 0.5),
      *std::max_element(callMax.begin(), callMax.end()), Quantile(triangleMedians, 0.5),
      *std::max_element(triangleMax.begin(), triangleMax.end()), Quantile(cpuPerFrame, 0.5));
  if (tour && !tourChild) PrintPageTable(pages, runs);
  if (tour && !tourChild)
    std::printf(
        "page tour, %d runs at %dx%d (LP_NUM_THREADS=%s): frame time median %.2f ms, p99 %.2f "
        "ms, max median %.2f ms, largest %.2f ms %s; load average %.1f to %.1f\n",
        runs, width, height, threads ? threads : "unset", Quantile(medians, 0.5),
        Quantile(p99s, 0.5), Quantile(maxes, 0.5), worst, worstAt.c_str(),
        *std::min_element(loads.begin(), loads.end()),
        *std::max_element(loads.begin(), loads.end()));
  return 0;
}
