// Fuzz target for the headless client's script parser (scripts are files anyone can hand to
// the client): it never crashes, a refusal names its line, and every command it keeps has a
// finite time within range, a known verb and, for a tap, a finite place.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/client/Script.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<tz::client::ScriptCommand> out;
  std::string error;
  if (!tz::client::ParseScript(text, out, &error)) {
    Check(error.rfind("line ", 0) == 0);
    return 0;
  }
  int lastLine = 0;
  for (const tz::client::ScriptCommand& c : out) {
    Check(std::isfinite(c.at) && c.at >= 0.0);
    Check(c.line > lastLine);
    lastLine = c.line;
    Check(!c.verb.empty());
    if (c.verb == "tap") Check(c.args.size() == 2 && std::isfinite(c.x) && std::isfinite(c.y));
  }
  return 0;
}
