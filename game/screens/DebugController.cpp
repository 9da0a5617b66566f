/*
 * Keeps a running average of the real frame time and, when checkFPS is set, appends its inverse to
 * the text every second. Trimming runs on its own slower timer, so the text can briefly exceed its
 * limit.
 */
#include "game/screens/DebugController.h"

#include <sstream>

#include "engine/core/World.h"
#include "game/core/Modules.h"

namespace tz {

TZ_REFLECT(DebugController) {
  t.Field("textDebug", &DebugController::textDebug)
      .Field("checkFPS", &DebugController::checkFPS)
      .Method("ShowFPS", &DebugController::ShowFPS)
      .Method("CleanText", &DebugController::CleanText);
}

void DebugController::Awake() { Modules::textDebug = textDebug; }

void DebugController::Start() {
  if (!checkFPS) return;
  InvokeRepeating("ShowFPS", 1.0f, 1.0f);
  InvokeRepeating("CleanText", 3.0f, 3.0f);
}

void DebugController::Update() {
  // The real frame time, not the game's: a paused game (time scale 0) still draws frames.
  float dt = world().clock().unscaledDeltaTime();
  // The first frame is taken as it is, since averaging up from 0 would show far too high a rate.
  // After that, 0.020 s followed by a 0.030 s frame gives 0.021 s.
  smoothFrameTime = smoothFrameTime <= 0.0f ? dt : smoothFrameTime + (dt - smoothFrameTime) * 0.1f;
}

void DebugController::ShowFPS() {
  if (!textDebug || smoothFrameTime <= 0.0f) return;
  std::ostringstream fps;
  fps << 1.0f / smoothFrameTime;
  textDebug->text += "\nFPS:" + fps.str();
}

void DebugController::CleanText() {
  if (textDebug) textDebug->text = LastLines(textDebug->text, 30);
}

// Walks back from the end, one newline at a time: for "a\nb\nc" and 2 it passes the break before
// c, stops at the one before b and returns "b\nc". With fewer than maxLines breaks the whole text
// comes back.
std::string DebugController::LastLines(const std::string& text, int maxLines) {
  if (maxLines <= 0) return std::string();
  size_t cut = text.size();
  for (int seen = 0; cut > 0;) {
    size_t nl = text.rfind('\n', cut - 1);
    if (nl == std::string::npos) return text;
    if (++seen == maxLines) return text.substr(nl + 1);
    cut = nl;
  }
  return text;
}

}  // namespace tz
