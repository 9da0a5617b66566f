// The window's input as a player gives it: real X events (the XTEST extension of a private
// Xvfb screen, as a device's pointer and keyboard would send them) reach the SDL window and
// come out as the game's pointer events and keys; F11, a resize and the screen size the
// gestures scale by.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/platform/Window.h"
#include "support/VirtualScreen.h"

namespace tz {
namespace {

// The few Xlib and XTEST calls the test needs, loaded at run time (libX11 and libXtst come
// with the X libraries SDL already uses).
struct FakeInput {
  using OpenFn = void* (*)(const char*);
  using CloseFn = int (*)(void*);
  using FlushFn = int (*)(void*);
  using KeysymFn = unsigned long (*)(const char*);
  using KeycodeFn = unsigned char (*)(void*, unsigned long);
  using KeyFn = int (*)(void*, unsigned int, int, unsigned long);
  using ButtonFn = int (*)(void*, unsigned int, int, unsigned long);
  using MotionFn = int (*)(void*, int, int, int, unsigned long);

  bool Load() {
    x11 = dlopen("libX11.so.6", RTLD_NOW);
    xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11 || !xtst) return false;
    open = reinterpret_cast<OpenFn>(dlsym(x11, "XOpenDisplay"));
    close = reinterpret_cast<CloseFn>(dlsym(x11, "XCloseDisplay"));
    flush = reinterpret_cast<FlushFn>(dlsym(x11, "XFlush"));
    keysym = reinterpret_cast<KeysymFn>(dlsym(x11, "XStringToKeysym"));
    keycode = reinterpret_cast<KeycodeFn>(dlsym(x11, "XKeysymToKeycode"));
    key = reinterpret_cast<KeyFn>(dlsym(xtst, "XTestFakeKeyEvent"));
    button = reinterpret_cast<ButtonFn>(dlsym(xtst, "XTestFakeButtonEvent"));
    motion = reinterpret_cast<MotionFn>(dlsym(xtst, "XTestFakeMotionEvent"));
    if (!open || !close || !flush || !keysym || !keycode || !key || !button || !motion)
      return false;
    dpy = open(nullptr);
    return dpy != nullptr;
  }
  ~FakeInput() {
    if (dpy) close(dpy);
  }
  void Tap(const char* name) {
    unsigned char code = keycode(dpy, keysym(name));
    key(dpy, code, 1, 0);
    key(dpy, code, 0, 0);
    flush(dpy);
  }
  void MoveTo(int x, int y) {
    motion(dpy, -1, x, y, 0);
    flush(dpy);
  }
  void Button(bool down) {
    button(dpy, 1, down ? 1 : 0, 0);
    flush(dpy);
  }

  void *x11 = nullptr, *xtst = nullptr, *dpy = nullptr;
  OpenFn open = nullptr;
  CloseFn close = nullptr;
  FlushFn flush = nullptr;
  KeysymFn keysym = nullptr;
  KeycodeFn keycode = nullptr;
  KeyFn key = nullptr;
  ButtonFn button = nullptr;
  MotionFn motion = nullptr;
};

// The screen is larger than the window, which the window centres on it.
constexpr int kScreenW = 960, kScreenH = 1000;
constexpr int kLeft = (kScreenW - 480) / 2, kTop = (kScreenH - 800) / 2;

class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!test::VirtualScreen::Installed()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    ASSERT_TRUE(screen_.Start(kScreenW, kScreenH, &why)) << why;
    ASSERT_TRUE(fake_.Load()) << "libX11 / libXtst or the XTEST extension are missing";
    window_ = Window::Open("input test", 480, 800, &why, {.hidden = false, .vsync = false});
    ASSERT_TRUE(window_) << why;
    fake_.MoveTo(kLeft + 240, kTop + 400);  // keys go where the pointer is
    Collect([](const Input&) { return false; }, 300);
  }
  // Polls the window until `done` holds for what came in, or the time runs out; returns all
  // pointer events and keys seen.
  bool Collect(const std::function<bool(const Input&)>& done, int ms = 3000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      Input frame;
      window_->PollEvents(frame);
      for (auto& p : frame.pointerEvents()) seen_.PushPointer(p);
      for (Key k : frame.keys()) seen_.PushKey(k);
      seen_.screenSize = frame.screenSize;
      if (done(seen_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  test::VirtualScreen screen_;
  FakeInput fake_;
  std::unique_ptr<Window> window_;
  Input seen_;
};

TEST_F(WindowInputTest, KeysBecomeSwipesDoubleTapAndBack) {
  struct Case {
    const char* keysym;
    Key want;
  } cases[] = {
      {"Left", Key::Left},       {"Right", Key::Right}, {"Up", Key::Up}, {"Down", Key::Down},
      {"a", Key::Left},          {"d", Key::Right},     {"w", Key::Up},  {"s", Key::Down},
      {"space", Key::DoubleTap}, {"Escape", Key::Back},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keysym);
    seen_.FrameEnd();
    fake_.Tap(c.keysym);
    ASSERT_TRUE(Collect([](const Input& in) { return !in.keys().empty(); }));
    ASSERT_EQ(seen_.keys().size(), 1u);
    EXPECT_EQ(seen_.keys()[0], c.want);
  }
  // Other keys steer nothing.
  seen_.FrameEnd();
  fake_.Tap("q");
  fake_.Tap("Return");
  Collect([](const Input&) { return false; }, 300);
  EXPECT_TRUE(seen_.keys().empty());
}

// A drag with the left button is a finger's swipe, in window pixels.
TEST_F(WindowInputTest, MouseDragIsAPointerGestureInWindowPixels) {
  seen_.FrameEnd();
  fake_.MoveTo(kLeft + 300, kTop + 400);
  fake_.Button(true);
  fake_.MoveTo(kLeft + 250, kTop + 400);
  fake_.MoveTo(kLeft + 180, kTop + 402);
  fake_.Button(false);
  ASSERT_TRUE(Collect([](const Input& in) {
    return !in.pointerEvents().empty() && in.pointerEvents().back().phase == PointerPhase::Up;
  }));
  const auto& ev = seen_.pointerEvents();
  ASSERT_GE(ev.size(), 3u);
  EXPECT_EQ(ev.front().phase, PointerPhase::Down);
  EXPECT_EQ(ev.front().position, Vec2(300, 400));
  EXPECT_EQ(ev.back().position, Vec2(180, 402));
  for (size_t i = 1; i + 1 < ev.size(); ++i) EXPECT_EQ(ev[i].phase, PointerPhase::Move);
  // Moving without a button pressed is no gesture.
  seen_.FrameEnd();
  fake_.MoveTo(kLeft + 100, kTop + 100);
  Collect([](const Input&) { return false; }, 300);
  EXPECT_TRUE(seen_.pointerEvents().empty());
}

// F11 fills the screen and back; the input's screen size follows, so gestures scale to the
// 480 x 800 layout on any window size.
TEST_F(WindowInputTest, FullscreenOnF11ChangesTheScreenSizeInputReads) {
  EXPECT_EQ(seen_.screenSize, Vec2(480, 800));
  fake_.Tap("F11");
  ASSERT_TRUE(Collect([](const Input& in) { return in.screenSize == Vec2(kScreenW, kScreenH); }))
      << "screen size " << seen_.screenSize.x << "x" << seen_.screenSize.y;
  EXPECT_TRUE(window_->fullscreen());
  EXPECT_TRUE(seen_.keys().empty()) << "F11 is no game key";
  fake_.Tap("F11");
  ASSERT_TRUE(Collect([](const Input& in) { return in.screenSize == Vec2(480, 800); }))
      << "screen size " << seen_.screenSize.x << "x" << seen_.screenSize.y;
  EXPECT_FALSE(window_->fullscreen());
  // F12 asks for a screenshot once.
  EXPECT_FALSE(window_->TakeScreenshotRequest());
  fake_.Tap("F12");
  bool asked = false;
  Collect([&](const Input&) { return asked = asked || window_->TakeScreenshotRequest(); });
  EXPECT_TRUE(asked);
  EXPECT_FALSE(window_->TakeScreenshotRequest());
}

}  // namespace
}  // namespace tz
