// Input scripts for headless runs: one command per line, "AT COMMAND ARGS", AT in seconds of
// the unscaled clock; "#" starts a comment.
#pragma once
#include <string>
#include <vector>

namespace tz::client {

struct ScriptCommand {
  double at = 0.0;
  int line = 0;
  std::string verb;  // swipe, drag, doubletap, tap, press, key, set, call, dump, quit...
  std::vector<std::string> args;  // words; a quoted text stays one argument, with its quotes
  float x = 0.0f, y = 0.0f;       // tap: the place; drag: where it starts (parsed once here)
  float x2 = 0.0f, y2 = 0.0f;     // drag: where it ends
  double seconds = 0.0;           // drag: how long it takes (0: within one frame)
};

// A whole decimal number that is finite and within [lo, hi], from the whole word; false for
// anything else (an empty word, trailing characters, nan, inf, out of range).
bool ParseFiniteNumber(const std::string& word, double lo, double hi, double& out);

// Parses a whole script. On a bad line returns false with "line N: reason" in `error`.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string* error);

}  // namespace tz::client
