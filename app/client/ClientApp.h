// The game client: loads a scene, runs the frame loop headless (fixed frame time, no window,
// no sound) or in a window, replays an input script and writes registry dumps.
#pragma once
#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Script.h"
#include "ScriptedDrag.h"

namespace tz {
class World;
class Window;
class Renderer;
class Autopilot;
class LoopPilot;
class Preferences;
class Component;
class Input;
}  // namespace tz

namespace tz::client {

class SharedScoreService;

struct Options {
  bool headless = false;
  std::string scene = "main";
  uint64_t seed = 1;
  double seconds = 0.0;  // 0: a window until closed; headless: the script's end, else 10 s
  double frameDt = 1.0 / 60.0;
  std::string dataDir;  // folder of the saved progress; empty: the platform's default folder
  // Base address of the score service; empty: the embedded one (EmbeddedScore.h).
  std::string scoreService;
  std::string geocoder;  // reverse-geocoding endpoint; empty: the built-in default
  std::string location;  // "LAT,LON": the desktop's position, location access allowed
  std::string clock;     // "YYYY-MM-DDTHH:MM:SS": the local clock starts there (empty: device)
  std::string script;
  std::string scriptText;  // a script given as text instead of a file
  std::string dump;
  std::string content;
  bool autopilot = false;    // a bot plays (demo mode, soak tests, benchmarks)
  bool noAutopilot = false;  // kept for old command lines: a window shows the menu anyway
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
  bool gles = false;  // ask for an OpenGL ES 3.0 context only (the phone's API)
  // Multisampling of the window's picture: samples per pixel, 0 for the renderer's choice (4 on
  // a graphics chip, none on a software GL, where it would double the frame's cost).
  int samples = 0;
  bool hiddenWindow = false;  // tests: the window is not shown, the GL context still draws
  // The screen in pixels (--screen): a window's first size, and the screen a headless run's
  // touches and layout are on.
  int windowWidth = 480, windowHeight = 800;
  // In-process measuring: each frame's wall time in seconds (the world's step, drawing and
  // showing the picture) and its draw calls.
  std::vector<double>* frameSeconds = nullptr;
  std::vector<int>* frameDrawCalls = nullptr;
  // The parts of each frame's wall time (windowed runs): building the canvases' draw list
  // (layout, text shaping) and the GL work (drawing and showing the picture); the rest of
  // frameSeconds is the game's own step.
  std::vector<double>* frameUiSeconds = nullptr;
  std::vector<double>* frameGlSeconds = nullptr;
  // --report-first-frame: once the first frame is done (drawn and shown in a window), one
  // line on standard output with the time since the run began, and the window, setup and
  // frame parts of it (start-up benchmarks read it).
  bool reportFirstFrame = false;
  // In-process measuring: called after every frame of the loop (benchmarks read the world,
  // or step it themselves); returning false ends the run there.
  std::function<bool(World&)> onFrame;
  // The program ends right after the client: its scene objects are left for the process's
  // end to take back instead of being freed one by one (World::EndWithProcess). In-process
  // runs (tests, benchmarks) free them.
  bool endWithProcess = false;
};

// The name F12 saves a picture under: tramzoom-YYYYMMDD-HHMMSS.png, or with -2, -3... added
// while `taken` says the name exists (two pictures in one second).
std::string FreshScreenshotName(std::time_t when,
                                const std::function<bool(const std::string&)>& taken);

// The scene a run starts with: the loading scene for the main scene, else the scene itself.
std::string FirstScene(const std::string& scene);

class ClientApp {
 public:
  explicit ClientApp(Options o);
  ~ClientApp();
  // The process exit code: 0 done, 1 failure, 2 bad script or argument.
  int Run();
  World* world() const { return world_.get(); }
  // One dump line now, as a script's `dump LABEL` writes it (benchmarks time it mid-run).
  void WriteDump(const std::string& label);

 private:
  bool Setup();
  bool RunCommand(const ScriptCommand& c);
  Component* Hero() const;  // the target of "hero.NAME"
  bool FindCallTarget(const std::string& name, Component*& target, std::string& method,
                      std::string* why) const;
  int Fail(int code, const std::string& msg);
  bool SaveScreenshot(const std::string& path);
  // The phone's lifecycle from the frame's input: a flush after going to the background, a
  // new renderer after a lost context. False when drawing cannot go on.
  bool HandleAppEvents(const Input& input);
  // The score service's base address (--score-service, else the embedded service), the
  // geocoder's address and the desktop's position.
  void StartOnlineServices(const std::string& dataDir);
  // A window's frame check of the shared score service: the links follow a take-over.
  void WatchScoreService(double now);
  // A headless frame that draws nothing leaves its closing UI layout pass owed: it is done
  // here, before the next thing that reads the layout outside the frame (a script command,
  // a dump, the onFrame hook, the run's end). The next frame lays the UI out first anyway,
  // so skipping the pass changes nothing that anyone sees.
  void SettleUiLayout();

  Options opt_;
  // Declared first so it goes last: the world's requests end before the service stops.
  std::unique_ptr<SharedScoreService> scoreService_;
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
  bool flushPending_ = false;    // went to the background: flush the saved progress
  bool loseContext_ = false;     // a script asked to lose the GL context before the next frame
  bool openAudioLater_ = false;  // a window opens the sound device after its first frame
  bool uiLayoutOwed_ = false;    // the last frame's closing layout pass was left out
  Autopilot* bot_ = nullptr;
  LoopPilot* loopBot_ = nullptr;
  ScriptedDrag drag_;                      // a script's drag under way
  std::vector<std::string> pendingShots_;  // script screenshots, saved after the frame's draw
  std::ofstream dumpFile_;
  std::ostream* dump_ = nullptr;
};

}  // namespace tz::client
