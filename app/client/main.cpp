// tramzoom: the game client. Windowed by default; --headless runs the same frame loop with a
// fixed frame time and no window, sound or GPU, for tests, bots and benchmarks.
#include "engine/platform/Main.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "ClientApp.h"
#include "ScreenSize.h"
#include "SettingsFile.h"
#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace {

// A number in [low, high] (an open end when `lowOpen`), refused with the bounds as written
// here: CLI11's own range checks print the double's largest value in full.
CLI::Validator Between(double low, double high, bool lowOpen, const std::string& what) {
  // The bounds text is built once and copied into the lambda by `[=]`, because CLI11 runs the
  // check long after this call has returned. With low 0, high 1 and lowOpen set, it reads "above 0
  // and at most 1".
  std::string bounds = (lowOpen ? "above " : "at least ") + CLI::detail::to_string(low) +
                       " and at most " + CLI::detail::to_string(high);
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        // strtod leaves `end` at the first character it could not use, so "1.5x" stops at the x
        // and is refused. Empty text needs its own test: there `end` already points at the closing
        // NUL.
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        bool number = !text.empty() && end && *end == '\0';
        // The comparisons are negated rather than turned round so that "nan", which strtod
        // accepts, is refused: each comparison with it is false. "inf" fails the upper bound.
        if (!number || !(lowOpen ? v > low : v >= low) || !(v <= high))
          return "must be a number " + bounds + " (got " + text + ")";
        // An empty string is how a CLI11 validator says the value is accepted.
        return std::string();
      },
      what);
}

}  // namespace

// Fills one Options from the command line and settings file, finds the content folders, then hands
// over to ClientApp. The exit code is 2 for a refused command line, 1 when no content folder is
// found, otherwise whatever Run returns.
TZ_MAIN(int argc, char** argv) {
  tz::RouteLogToSystem();
  tz::client::Options o;
  CLI::App app{"Tramzoom, an endless runner"};
  // The settings file sets only the deployment settings; a name it may not set is refused.
  std::string settings = tz::client::SettingsFileFor(argc, argv, tz::DefaultDataDir()).string();
  app.set_config("--settings", settings,
                 "settings file of `name = value` lines for --score-service, --geocoder and "
                 "--location (default: settings.ini in the data folder, when there is one); the "
                 "command line wins",
                 false);
  app.allow_config_extras(false);
  // Defaults reach only options added after this call, so it has to stay above them. It closes
  // them all to the settings file; the loop before parsing reopens the few in
  // kSettingsFileOptions.
  app.option_defaults()->configurable(false);
  app.add_flag("--headless", o.headless, "run without window, sound or GPU (fixed frame time)");
  app.add_option("--scene", o.scene, "scene to load (content/scenes/NAME.json)");
  app.add_option("--seed", o.seed, "seed of the random source (0 or more)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // from_chars takes no leading blank or plus sign, and no minus for an unsigned type,
            // so "-1" fails. 18446744073709551616 is one too large and comes back with an error,
            // while "12x" stops short of the end.
            uint64_t v = 0;
            auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
            bool whole = !text.empty() && err == std::errc() && end == text.data() + text.size();
            return whole
                       ? std::string()
                       : "must be a whole number from 0 to 18446744073709551615 (got " + text + ")";
          },
          "SEED"));
  app.add_option("--seconds", o.seconds,
                 "stop after this many seconds of unscaled time (default: a window runs until "
                 "closed; a headless run until its script's last line, 10 s without a script)")
      ->check(Between(0, 1e9, true, "--seconds"));
  // The option pointer is kept because its count tells after parsing whether the flag was given,
  // which the number in o.frameDt alone would not show.
  auto* frameDt = app.add_option("--frame-dt", o.frameDt,
                                 "frame time in seconds (headless runs; a windowed run given "
                                 "it steps by it instead of the wall clock)")
                      ->check(Between(0, 1, true, "--frame-dt"));
  app.add_option("--data-dir", o.dataDir,
                 "folder of the saved progress (default: $XDG_DATA_HOME/tramzoom or "
                 "~/.local/share/tramzoom)");
  app.add_option("--score-service", o.scoreService,
                 "base address of the score service (http://HOST:PORT/), or \"embedded\": a "
                 "service in this process on loopback with its SQLite file in the data folder "
                 "(the default of a windowed run; a headless run without it has none and "
                 "sends no request)");
  app.add_option("--geocoder", o.geocoder,
                 "reverse-geocoding endpoint the player's country is asked from (XML replies)");
  app.add_option("--location", o.location,
                 "LAT,LON: this machine's position, which allows the country lookup");
  app.add_option("--clock", o.clock,
                 "local date-time the game's clock starts at, like 2026-03-05T10:00:00");
  app.add_option("--script", o.script, "input script to replay");
  app.add_option("--dump", o.dump, "write registry dumps to FILE (- for standard output)");
  auto* content = app.add_option("--content", o.content,
                                 "content folder (default: `content` beside the program, else "
                                 "one folder up: the build tree's build/content)");
  app.add_flag("--autopilot", o.autopilot,
               "a bot plays the run (and starts a new one after a crash)");
  app.add_flag("--no-autopilot", o.noAutopilot,
               "kept for old command lines: a window opens on the menu without the bot anyway "
               "(--autopilot gives the demo)");
  app.add_option("--sound-dir", o.soundDir,
                 "folder of the sound files the build synthesized (default: audio in the "
                 "content folder found beside the program)");
  app.add_option("--content-extra", o.contentExtra,
                 "another content folder, searched after --content (test fixture scenes)");
  app.add_option("--screenshot", o.screenshot,
                 "save the window's picture as a PNG file (needs GL: not with --headless)");
  // The lower bound is closed here, unlike --seconds, so 0 is a valid moment.
  app.add_option("--at", o.screenshotAt,
                 "when to take the --screenshot, in seconds (default: the last frame)")
      ->check(Between(0, 1e9, false, "--at"));
  // One option fills two fields, so the text is kept here and split into width and height after
  // parsing.
  std::string screen;
  app.add_option("--screen", screen,
                 "screen size WIDTHxHEIGHT in pixels (default 480x800): a window's first size, "
                 "and the screen a headless run's touches and layout are on")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // These only receive the trial parse; the values that count are read again from
            // `screen` later.
            int w = 0, h = 0;
            return tz::client::ParseScreenSize(text, w, h)
                       ? std::string()
                       : "must be WIDTHxHEIGHT, each 1 to " +
                             std::to_string(tz::client::kMaxScreenSide) + " (got " + text + ")";
          },
          "WxH"));
  app.add_flag("--gles", o.gles, "ask for an OpenGL ES 3.0 context only (the phone's API)");
  app.add_option("--samples", o.samples,
                 "multisampling: samples per pixel, 1 for none (default: 4, none on a software GL)")
      ->check(CLI::Range(1, 16));
  app.add_flag("--report-first-frame", o.reportFirstFrame,
               "print one line on standard output when the first frame is done (shown, in a "
               "window), with the time it took and its parts");
  bool noVsync = false;
  app.add_flag("--no-vsync", noVsync, "do not wait for the display between frames");
  // Runs after every add_option, since it looks options up by name; a listed name without an
  // option here is passed over.
  for (const std::string& name : tz::client::kSettingsFileOptions)
    if (CLI::Option* opt = app.get_option_no_throw("--" + name)) opt->configurable(true);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints the help or the error and gives 0 for --help. Every other outcome is folded into
    // the single code 2.
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  // The content root beside the program (or the package's assets on a phone) unless given;
  // the sounds come from the same root unless --sound-dir says otherwise.
  if (content->count() == 0 || o.soundDir.empty()) {
    // The search also runs when --content is given without --sound-dir, because the sounds then
    // come from the found root and not from the given folder. In that case a failed search is no
    // error and soundDir stays empty.
    std::string err;
    std::optional<std::string> root = tz::FindContentRoot(&err);
    if (!root && content->count() == 0) {
      tz::SayToUser("tramzoom: " + err);
      return 1;
    }
    // `root` holds a value here, as the empty case without --content has already returned.
    if (content->count() == 0) o.content = *root;
    if (root && o.soundDir.empty()) o.soundDir = tz::ContentPath(*root, "audio");
  }
  // The result can be ignored: the option's check has already accepted this same text. Without
  // --screen the sizes set in Options stay.
  if (!screen.empty()) tz::client::ParseScreenSize(screen, o.windowWidth, o.windowHeight);
  // Giving --frame-dt at all, even with the default value, makes a windowed run step by it.
  o.fixedStepWindowed = frameDt->count() > 0;
  o.vsync = !noVsync;
  o.endWithProcess = true;
  // Options must be complete by this point, with the folders, screen size and flags above settled.
  tz::client::ClientApp client(o);
  return client.Run();
}
