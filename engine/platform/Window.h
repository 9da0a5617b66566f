// The desktop window: an SDL2 window of the reference size with an OpenGL context (desktop GL
// 3.3 core, else OpenGL ES 3.0), its events turned into Input (mouse drags and touches as
// pointer events, arrows/WASD as swipes, space as the double tap, Escape as the back key,
// game controllers' pads and buttons likewise), resizable, with fullscreen on F11 and a
// screenshot request on F12.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"  // DisplayAvailable

namespace tz {

struct WindowOptions {
  bool hidden = false;  // no window on screen (tests); the GL context still works
  bool vsync = true;    // wait for the display at each Present (off for measuring)
  bool gles = false;    // ask for OpenGL ES 3.0 only (the phone's API; tests of the ES path)
};

class Window {
 public:
  ~Window();
  // Null with `error` set when no display or no GL context can be had.
  static std::unique_ptr<Window> Open(const std::string& title, int width, int height,
                                      std::string* error, WindowOptions options = {});
  // Pushes this frame's events into `input` and sets its screen size; false once the window
  // was closed.
  bool PollEvents(Input& input);
  // Shows the frame drawn into the GL context.
  void Present();
  double Seconds() const;  // monotonic time
  bool HasDisplay() const { return true; }

  // The window's size in screen coordinates (what pointer positions use) and its drawable
  // size in pixels (larger on high-density screens).
  Vec2 Size() const;
  Vec2 DrawablePixels() const;
  void SetFullscreen(bool on);
  bool fullscreen() const;
  // True once after F12 was pressed.
  bool TakeScreenshotRequest();
  // True when the context is OpenGL ES (shaders take the ES version line).
  bool IsGles() const;

  // Lifecycle. PollEvents turns SDL's app events into Input's AppEvents: Background (once,
  // at the first of "will" / "did enter background"), Foreground likewise, ContextLost when
  // SDL reports that the GL context was made anew (SDL_RENDER_DEVICE_RESET: Android after a
  // lost EGL context). Between Background and Foreground InBackground() is true.
  bool InBackground() const;
  // Waits up to `seconds` for the next event (a loop in the background draws nothing).
  void WaitForEvent(double seconds);
  // The same events pushed into SDL's queue, as the system sends them (scripts and tests on a
  // desktop): Background and Foreground as SDL's pair of app events.
  static void PushAppEvent(AppEvent e);
  // What a phone does to a paused app: the GL context is replaced by a new, empty one, and
  // SDL_RENDER_DEVICE_RESET is queued. False, with `error` set, when no new context can be
  // made.
  bool SimulateContextLoss(std::string* error);

 private:
  Window() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tz
