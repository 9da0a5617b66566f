#include "engine/platform/Window.h"

#include <SDL.h>

#include <cstdlib>

namespace tz {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool fullscreen = false;
};

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

Window::~Window() {
  if (!impl_) return;
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height,
                                     std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    if (error) *error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  w->impl_ = std::make_unique<Impl>();
  w->impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->impl_->window) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->impl_->renderer = SDL_CreateRenderer(w->impl_->window, -1, 0);
  return w;
}

bool Window::PollEvents(Input& input) {
  SDL_Event e;
  int ww = 480, wh = 800;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  input.screenSize = {static_cast<float>(ww), static_cast<float>(wh)};
  if (input.textInputWanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (input.textInputWanted) SDL_StartTextInput();  // a phone shows its keyboard
    else SDL_StopTextInput();
  }
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID)
          input.PushPointer({PointerPhase::Down, {float(e.button.x), float(e.button.y)}, 0});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
          input.PushPointer({PointerPhase::Move, {float(e.motion.x), float(e.motion.y)}, 0});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID)
          input.PushPointer({PointerPhase::Up, {float(e.button.x), float(e.button.y)}, 0});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        PointerPhase ph = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                          : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                   : PointerPhase::Move;
        input.PushPointer({ph, {e.tfinger.x * ww, e.tfinger.y * wh}, int(e.tfinger.fingerId)});
        break;
      }
      case SDL_TEXTINPUT:
        if (input.textInputWanted) input.PushText(e.text.text);
        break;
      case SDL_KEYDOWN:
        if (input.textInputWanted) {
          // Typing: letters are text, not swipes.
          if (e.key.keysym.sym == SDLK_BACKSPACE) input.PushKey(Key::Backspace);
          else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
            input.PushKey(Key::Enter);
          else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
            input.PushKey(Key::Back);
          break;
        }
        if (e.key.repeat) break;
        switch (e.key.keysym.sym) {
          case SDLK_LEFT: case SDLK_a: input.PushKey(Key::Left); break;
          case SDLK_RIGHT: case SDLK_d: input.PushKey(Key::Right); break;
          case SDLK_UP: case SDLK_w: input.PushKey(Key::Up); break;
          case SDLK_DOWN: case SDLK_s: input.PushKey(Key::Down); break;
          case SDLK_SPACE: input.PushKey(Key::DoubleTap); break;
          case SDLK_ESCAPE: case SDLK_AC_BACK: input.PushKey(Key::Back); break;
          case SDLK_F11:
            impl_->fullscreen = !impl_->fullscreen;
            SDL_SetWindowFullscreen(impl_->window,
                                    impl_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            break;
          default: break;
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
        SDL_GameControllerOpen(e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        switch (e.cbutton.button) {
          case SDL_CONTROLLER_BUTTON_DPAD_LEFT: input.PushKey(Key::Left); break;
          case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: input.PushKey(Key::Right); break;
          case SDL_CONTROLLER_BUTTON_DPAD_UP: input.PushKey(Key::Up); break;
          case SDL_CONTROLLER_BUTTON_DPAD_DOWN: input.PushKey(Key::Down); break;
          case SDL_CONTROLLER_BUTTON_A: input.PushKey(Key::DoubleTap); break;
          case SDL_CONTROLLER_BUTTON_B: input.PushKey(Key::Back); break;
          default: break;
        }
        break;
      default:
        break;
    }
  }
  return true;
}

void Window::Present() {
  if (!impl_->renderer) return;
  SDL_SetRenderDrawColor(impl_->renderer, 120, 190, 235, 255);
  SDL_RenderClear(impl_->renderer);
  SDL_RenderPresent(impl_->renderer);
}

double Window::Seconds() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace tz
