// tramzoom: the game client. Windowed by default; --headless runs the same frame loop with a
// fixed frame time and no window, sound or GPU, for tests, bots and benchmarks.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <string>

#include "ClientApp.h"

int main(int argc, char** argv) {
  tz::client::Options o;
  o.content = TZ_DEFAULT_CONTENT_DIR;
  o.soundDir = TZ_DEFAULT_SOUND_DIR;
  CLI::App app{"Tramzoom, an endless runner"};
  app.add_flag("--headless", o.headless, "run without window, sound or GPU (fixed frame time)");
  app.add_option("--scene", o.scene, "scene to load (content/scenes/NAME.json)");
  app.add_option("--seed", o.seed, "seed of the random source");
  app.add_option("--seconds", o.seconds, "stop after this many seconds of unscaled time");
  auto* frameDt = app.add_option("--frame-dt", o.frameDt,
                                 "frame time in seconds (headless runs; a windowed run given "
                                 "it steps by it instead of the wall clock)")
                      ->check(CLI::PositiveNumber);
  app.add_option("--data-dir", o.dataDir,
                 "folder of the saved progress (default: $XDG_DATA_HOME/tramzoom or "
                 "~/.local/share/tramzoom)");
  app.add_option("--clock", o.clock,
                 "local date-time the game's clock starts at, like 2026-03-05T10:00:00");
  app.add_option("--script", o.script, "input script to replay");
  app.add_option("--dump", o.dump, "write registry dumps to FILE (- for standard output)");
  app.add_option("--content", o.content, "folder of the authored content");
  app.add_flag("--autopilot", o.autopilot,
               "a bot plays the run (and starts a new one after a crash)");
  app.add_flag("--no-autopilot", o.noAutopilot,
               "a window without a script starts with no demo bot (it plays until you touch)");
  app.add_option("--sound-dir", o.soundDir,
                 "folder of the sound files the build synthesized (default: the build tree's "
                 "content/audio)");
  app.add_option("--content-extra", o.contentExtra,
                 "another content folder, searched after --content (test fixture scenes)");
  app.add_option("--screenshot", o.screenshot,
                 "save the window's picture as a PNG file (needs GL: not with --headless)");
  app.add_option("--at", o.screenshotAt,
                 "when to take the --screenshot, in seconds (default: the last frame)")
      ->check(CLI::NonNegativeNumber);
  bool noVsync = false;
  app.add_flag("--no-vsync", noVsync, "do not wait for the display between frames");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  o.fixedStepWindowed = frameDt->count() > 0;
  o.vsync = !noVsync;
  tz::client::ClientApp client(o);
  return client.Run();
}
