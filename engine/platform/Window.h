// The desktop window: an SDL2 window of the reference size, its events turned into Input
// (mouse drags and touches as pointer events, arrows/WASD as swipes, space as the double
// tap, Escape as the back key), resizable, with fullscreen on F11.
#pragma once
#include <memory>
#include <string>

#include "engine/platform/Input.h"

namespace tz {

class Window {
 public:
  ~Window();
  // Null with `error` set when no display can be opened.
  static std::unique_ptr<Window> Open(const std::string& title, int width, int height,
                                      std::string* error);
  // Pushes this frame's events into `input`; false once the window was closed.
  bool PollEvents(Input& input);
  // Shows the frame (a clear colour until the renderer draws into it).
  void Present();
  double Seconds() const;  // monotonic time
  bool HasDisplay() const { return true; }

 private:
  Window() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// True when a display server is reachable (DISPLAY or WAYLAND_DISPLAY set).
bool DisplayAvailable();

}  // namespace tz
