// The game client: loads a scene, runs the frame loop headless (fixed frame time, no window,
// no sound) or in a window, replays an input script and writes registry dumps.
#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Script.h"

namespace tz {
class World;
class Window;
class Renderer;
class Autopilot;
class Preferences;
class Component;
}  // namespace tz

namespace tz::client {

struct Options {
  bool headless = false;
  std::string scene = "main";
  uint64_t seed = 1;
  double seconds = 0.0;  // 0: until quit (windowed) / 10 s (headless without a script end)
  double frameDt = 1.0 / 60.0;
  std::string dataDir;  // folder of the saved progress; empty: the platform's default folder
  std::string clock;    // "YYYY-MM-DDTHH:MM:SS": the local clock starts there (empty: device)
  std::string script;
  std::string scriptText;  // a script given as text instead of a file
  std::string dump;
  std::string content;
  bool autopilot = false;    // a bot plays (demo mode, soak tests, benchmarks)
  bool noAutopilot = false;  // a window without a script shows no demo bot
  bool profile = false;      // sum the physics step's wall time (benchmarks)
  std::string soundDir;      // folder of the synthesized sound files; empty: content/audio
  std::string contentExtra;  // searched after `content` (test fixture scenes)
  std::ostream* dumpStream = nullptr;  // in-process runs (tests) take the dumps here
  // Windowed runs: a PNG of the window's picture at `screenshotAt` seconds (negative: the
  // last frame). A run without GL refuses it.
  std::string screenshot;
  double screenshotAt = -1.0;
  // Windowed runs step by `frameDt` instead of the wall clock (repeatable pictures).
  bool fixedStepWindowed = false;
  bool vsync = true;
  bool hiddenWindow = false;  // tests: the window is not shown, the GL context still draws
  int windowWidth = 480, windowHeight = 800;
  // In-process measuring: each frame's wall time in seconds (the world's step, drawing and
  // showing the picture) and its draw calls.
  std::vector<double>* frameSeconds = nullptr;
  std::vector<int>* frameDrawCalls = nullptr;
};

// The scene a run starts with: the loading scene for the main scene, else the scene itself.
std::string FirstScene(const std::string& scene);

class ClientApp {
 public:
  explicit ClientApp(Options o);
  ~ClientApp();
  // The process exit code: 0 done, 1 failure, 2 bad script or argument.
  int Run();
  World* world() const { return world_.get(); }

 private:
  bool Setup();
  bool RunCommand(const ScriptCommand& c);
  void WriteDump(const std::string& label);
  Component* Hero() const;  // the target of "hero.NAME"
  bool FindCallTarget(const std::string& name, Component*& target, std::string& method,
                      std::string* why) const;
  int Fail(int code, const std::string& msg);
  bool SaveScreenshot(const std::string& path);

  Options opt_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Preferences> prefs_;
  bool ownsClock_ = false;
  std::vector<ScriptCommand> script_;
  size_t next_ = 0;
  uint64_t frame_ = 0;
  uint64_t soundsDumped_ = 0;  // plays of the silent backend already written to a dump
  double now_ = 0.0;
  bool quit_ = false;
  int exitCode_ = 0;
  bool demoBot_ = false;
  Autopilot* bot_ = nullptr;
  std::ofstream dumpFile_;
  std::ostream* dump_ = nullptr;
};

}  // namespace tz::client
