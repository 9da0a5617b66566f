// The developer overlay: a text that the frame rate is appended to once a second, trimmed
// to its last 30 lines every 3 s. Published in the registry so any part may log to it.
#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace tz {

class DebugController : public Component {
  TZ_COMPONENT(DebugController)
 public:
  Text* textDebug = nullptr;
  bool checkFPS = true;
  // The smoothed frame time in seconds (follows each frame's time by a tenth).
  float smoothFrameTime = 0.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  // Timed calls by name.
  void ShowFPS();
  void CleanText();

  // `text` with only its last `maxLines` lines.
  static std::string LastLines(const std::string& text, int maxLines);
};

}  // namespace tz
