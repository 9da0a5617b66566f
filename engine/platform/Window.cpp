/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into the game's own input.
 * Open tries desktop GL and then ES, and hands out a Window only once a context exists, so the
 * other methods can use impl_ unchecked. PollEvents drains SDL's queue into Input: mouse and touch
 * become pointers, while keys, pad buttons and the left stick become the same Key values.
 * Screenshot requests and the background state are kept in Impl until asked for. PushAppEvent and
 * SimulateContextLoss feed SDL's queue, so their events take the same path as real ones.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace tz {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool gles = false;
  bool fullscreen = false;
  int windowedW = 0, windowedH = 0;  // the size to come back to from fullscreen
  // Set by F12 and held until TakeScreenshotRequest reads it.
  bool screenshot = false;
  // The last state reported to the game, used to drop the second event of each SDL pair.
  bool background = false;
  // Opened when SDL reports them and closed on removal or with the window; SDL sends button and
  // axis events only for opened controllers.
  std::vector<SDL_GameController*> controllers;
  // The left stick as the direction keys: a push past the outer threshold presses once, and
  // the stick must come back near the middle before it presses again. Per controller: x and
  // y held.
  std::map<SDL_JoystickID, std::pair<bool, bool>> stickHeld;
};

// Undoes Open in reverse: the context goes before its window, and the subsystems go last. A null
// impl_ means Open failed and has already shut the subsystems down.
Window::~Window() {
  if (!impl_) return;
  for (SDL_GameController* c : impl_->controllers) SDL_GameControllerClose(c);
  if (impl_->gl) SDL_GL_DeleteContext(impl_->gl);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height,
                                     std::string* error, WindowOptions options) {
  ApplyPhoneHints();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    if (error) *error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  w->impl_ = std::make_unique<Impl>();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  // Desktop GL 3.3 core first (the same shaders with another version line), then ES 3.0.
  struct Attempt {
    int profile, major, minor;
    bool gles;
  };
  // Order matters: the first entry that gives both a window and a context wins.
  const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                              {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
  std::string why;
  for (const Attempt& a : attempts) {
    // With options.gles set, the desktop profile is skipped and only ES is tried.
    if (options.gles && !a.gles) continue;
    // Attributes are global to SDL and are read when the window and context are made, so each
    // attempt sets them afresh and makes its own window.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    w->impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->impl_->window) {
      why = SDL_GetError();
      continue;
    }
    w->impl_->gl = SDL_GL_CreateContext(w->impl_->window);
    if (w->impl_->gl) {
      w->impl_->gles = a.gles;
      break;
    }
    // Copied before the window is destroyed, as later SDL calls may replace the error text. If
    // both attempts fail, the last reason is the one reported.
    why = SDL_GetError();
    SDL_DestroyWindow(w->impl_->window);
    w->impl_->window = nullptr;
  }
  if (!w->impl_->gl) {
    if (error) *error = "cannot open a window with OpenGL 3.3 or OpenGL ES 3.0: " + why;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    // Makes the destructor of w return early; otherwise it would quit the subsystems a second
    // time.
    w->impl_.reset();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->impl_->window, w->impl_->gl);
  // The interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent. The
  // result is not checked: a driver that refuses vsync does not stop the window from opening.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  return w;
}

// In window units, the ones mouse events use. On a high-density screen they differ from pixels: a
// window of 800 by 600 at scale 2 has a drawable of 1600 by 1200.
Vec2 Window::Size() const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  return {static_cast<float>(ww), static_cast<float>(wh)};
}

Vec2 Window::DrawablePixels() const {
  int pw = 0, ph = 0;
  SDL_GL_GetDrawableSize(impl_->window, &pw, &ph);
  return {static_cast<float>(pw), static_cast<float>(ph)};
}

void Window::SetFullscreen(bool on) {
  if (on == impl_->fullscreen) return;
  // Must be read before the switch, since afterwards the size would be that of the whole desktop.
  if (on) SDL_GetWindowSize(impl_->window, &impl_->windowedW, &impl_->windowedH);
  // The desktop kind of fullscreen keeps the screen's video mode. If the switch is refused, the
  // flag stays as it was and the next call tries again.
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log().warn("fullscreen switch refused: {}", SDL_GetError());
    return;
  }
  impl_->fullscreen = on;
  // Back in a window: its old size again (without a window manager nobody else restores it).
  if (!on && impl_->windowedW > 0 && impl_->windowedH > 0)
    SDL_SetWindowSize(impl_->window, impl_->windowedW, impl_->windowedH);
}

bool Window::fullscreen() const { return impl_->fullscreen; }
bool Window::IsGles() const { return impl_->gles; }

// Reading clears the request, so one press gives one true; several presses between two calls count
// as one.
bool Window::TakeScreenshotRequest() {
  bool r = impl_->screenshot;
  impl_->screenshot = false;
  return r;
}

// The steering keys: arrows and WASD for the four directions, space for the double tap,
// Escape (and the Android back key) for the back key. They are reported as keys; the game's
// gesture classifier makes them the same commands as a finger's swipes.
static bool KeyFromSdl(SDL_Keycode sym, Key& out) {
  switch (sym) {
    case SDLK_LEFT:
    case SDLK_a:
      out = Key::Left;
      return true;
    case SDLK_RIGHT:
    case SDLK_d:
      out = Key::Right;
      return true;
    case SDLK_UP:
    case SDLK_w:
      out = Key::Up;
      return true;
    case SDLK_DOWN:
    case SDLK_s:
      out = Key::Down;
      return true;
    case SDLK_SPACE:
      out = Key::DoubleTap;
      return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      out = Key::Back;
      return true;
    default:
      return false;
  }
}

// `out` is written only when the result is true, so callers may pass an uninitialised Key and read
// it only then.
static bool KeyFromController(Uint8 button, Key& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = Key::Left;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = Key::Right;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = Key::Up;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = Key::Down;
      return true;
    case SDL_CONTROLLER_BUTTON_A:
      out = Key::DoubleTap;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      out = Key::Back;
      return true;
    default:
      return false;
  }
}

// False means the run should end; events still queued behind the quit are left unread. Call it
// regularly, as text input mode and the screen size are also brought up to date here.
bool Window::PollEvents(Input& input) {
  SDL_Event e;
  Vec2 size = Size();
  // Both sides are kept at 1 or more, even when the window reports 0.
  input.screenSize = glm::max(size, Vec2(1.0f));
  // Acts only when the wanted and the actual state differ, so SDL isn't asked again on every call.
  if (input.textInputWanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (input.textInputWanted)
      SDL_StartTextInput();  // a phone shows its keyboard
    else
      SDL_StopTextInput();
  }
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        return false;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        // SDL announces each change twice, as "will" and "did". The first one passes and sets the
        // flag, and the flag stops the second.
        if (!impl_->background) input.PushAppEvent(AppEvent::Background);
        impl_->background = true;
        break;
      case SDL_APP_WILLENTERFOREGROUND:
      case SDL_APP_DIDENTERFOREGROUND:
        if (impl_->background) input.PushAppEvent(AppEvent::Foreground);
        impl_->background = false;
        break;
      case SDL_RENDER_DEVICE_RESET:
        input.PushAppEvent(AppEvent::ContextLost);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED)
          input.screenSize = glm::max(Size(), Vec2(1.0f));
        break;
      // A mouse drag is a finger on the screen; SDL's copies of touches as mouse events are
      // skipped, the touch events themselves come below.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input.PushPointer({PointerPhase::Down, {float(e.button.x), float(e.button.y)}, 0});
        break;
      case SDL_MOUSEMOTION:
        // Moves with no left button held are ignored, as a finger that isn't touching has no
        // position.
        if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
          input.PushPointer({PointerPhase::Move, {float(e.motion.x), float(e.motion.y)}, 0});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input.PushPointer({PointerPhase::Up, {float(e.button.x), float(e.button.y)}, 0});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // On a window of 400 by 800, a touch at 0.5, 0.25 becomes 200, 200, the same units as the
        // mouse. The id is cut to 30 bits before 1 is added, so it fits an int and is never 0.
        PointerPhase ph = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                          : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                   : PointerPhase::Move;
        // Touch positions come normalised to the window; ids above the mouse's 0.
        input.PushPointer({ph,
                           {e.tfinger.x * input.screenSize.x, e.tfinger.y * input.screenSize.y},
                           1 + static_cast<int>(e.tfinger.fingerId & 0x3fffffff)});
        break;
      }
      case SDL_TEXTINPUT:
        if (input.textInputWanted) input.PushText(e.text.text);
        break;
      case SDL_KEYDOWN: {
        // This branch comes before the repeat test, so a held backspace keeps deleting. It also
        // ends the case, so F11 and F12 do nothing while text is typed.
        if (input.textInputWanted) {
          // Typing: letters are text, not swipes.
          if (e.key.keysym.sym == SDLK_BACKSPACE)
            input.PushKey(Key::Backspace);
          else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
            input.PushKey(Key::Enter);
          else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
            input.PushKey(Key::Back);
          break;
        }
        // A held key counts as one press, not a stream of them.
        if (e.key.repeat) break;
        Key k;
        if (e.key.keysym.sym == SDLK_F11) {
          SetFullscreen(!impl_->fullscreen);
          // Set at once, because touches later in this same loop are scaled by it.
          input.screenSize = glm::max(Size(), Vec2(1.0f));
        } else if (e.key.keysym.sym == SDLK_F12) {
          impl_->screenshot = true;
        } else if (KeyFromSdl(e.key.keysym.sym, k)) {
          input.PushKey(k);
        }
        break;
      }
      // Here `which` is a device index, as SDL_GameControllerOpen expects; in the removal event
      // below it is an instance id. SDL also sends this event for controllers connected before the
      // start.
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
          impl_->controllers.push_back(c);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        for (size_t i = 0; i < impl_->controllers.size(); ++i) {
          SDL_GameController* c = impl_->controllers[i];
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which) {
            SDL_GameControllerClose(c);
            impl_->controllers.erase(impl_->controllers.begin() + i);
            // Leaves the loop, since the erase has shifted the entries behind i.
            break;
          }
        }
        break;
      case SDL_CONTROLLERAXISMOTION: {
        if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
          break;
        bool isX = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
        // The first motion of a controller creates its entry with both axes not held.
        auto& held = impl_->stickHeld[e.caxis.which];
        bool& h = isX ? held.first : held.second;
        int v = e.caxis.value;
        // The axis runs from -32768 to 32767. A push to 21000 presses once; falling to 15000 and
        // rising again does nothing; only a value inside -8000 to 8000 arms it again. The gap
        // keeps a trembling stick from pressing repeatedly.
        if (!h && (v > 20000 || v < -20000)) {
          h = true;
          // Negative is left on x and up on y. The axes are tracked apart, so a diagonal push can
          // give two keys.
          input.PushKey(isX ? (v < 0 ? Key::Left : Key::Right) : (v < 0 ? Key::Up : Key::Down));
        } else if (h && v > -8000 && v < 8000) {
          h = false;
        }
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN: {
        Key k;
        if (KeyFromController(e.cbutton.button, k)) input.PushKey(k);
        break;
      }
      default:
        break;
    }
  }
  return true;
}

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

bool Window::InBackground() const { return impl_->background; }

// With a null event SDL leaves what arrived in the queue for the next PollEvents. The time is cut
// to whole milliseconds: 0.25 waits up to 250, and anything under 0.001 doesn't wait.
void Window::WaitForEvent(double seconds) {
  SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0));
}

// The game sees the event at the next PollEvents, not during this call. Both halves of a pair are
// sent, as the system does, and PollEvents merges them.
void Window::PushAppEvent(AppEvent e) {
  auto push = [](Uint32 type) {
    SDL_Event ev{};
    ev.type = type;
    SDL_PushEvent(&ev);
  };
  switch (e) {
    case AppEvent::Background:
      push(SDL_APP_WILLENTERBACKGROUND);
      push(SDL_APP_DIDENTERBACKGROUND);
      break;
    case AppEvent::Foreground:
      push(SDL_APP_WILLENTERFOREGROUND);
      push(SDL_APP_DIDENTERFOREGROUND);
      break;
    case AppEvent::ContextLost:
      push(SDL_RENDER_DEVICE_RESET);
      break;
  }
}

bool Window::SimulateContextLoss(std::string* error) {
  // The new context first (same attributes, still set), then the old one goes with every
  // object in it: what is left is what a phone leaves after a lost EGL context.
  SDL_GLContext fresh = SDL_GL_CreateContext(impl_->window);
  // On failure impl_->gl still names the old context, which has not been deleted.
  if (!fresh) {
    if (error) *error = std::string("cannot make a new GL context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_DeleteContext(impl_->gl);
  impl_->gl = fresh;
  SDL_GL_MakeCurrent(impl_->window, impl_->gl);
  PushAppEvent(AppEvent::ContextLost);
  return true;
}

// The counter's starting point is arbitrary, so only the difference between two calls has a
// meaning.
double Window::Seconds() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace tz
