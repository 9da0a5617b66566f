// Input of one frame: pointer (touch or mouse) events and keys, pushed by the window or by
// a headless script before the frame runs and read by components during it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace tz {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  Vec2 position{0.0f};  // screen pixels, origin top left
  int pointerId = 0;
};

enum class Key { Left, Right, Up, Down, DoubleTap, Back, Backspace, Enter };

// The app's life on a phone: sent to the background (another app, the home key, the screen
// off), back in front, and the GL context lost while away (every GPU object is gone).
enum class AppEvent { Background, Foreground, ContextLost };

class Input : public System {
 public:
  static Input& Of(World& world);  // made on first use

  void PushPointer(PointerEvent e) { pointers_.push_back(e); }
  void PushKey(Key k) { keys_.push_back(k); }
  // Typed characters (UTF-8), for the focused text input.
  void PushText(std::string_view utf8) { text_.append(utf8); }
  // The pointer events the user interface left to the game (a press on a widget, and the
  // rest of that gesture, are the interface's): what the game's touch area reads.
  const std::vector<PointerEvent>& pointerEvents() const { return uiTook_ ? game_ : pointers_; }
  // Every pointer event of the frame, including those the user interface took.
  const std::vector<PointerEvent>& allPointerEvents() const { return pointers_; }
  // Called by the user interface once per frame, before any component runs.
  void SetGamePointerEvents(std::vector<PointerEvent> events) {
    game_ = std::move(events);
    uiTook_ = true;
  }
  const std::string& text() const { return text_; }
  // A key raised by game code during a frame (a bot): it arrives with the next frame's input,
  // so every reader sees it whatever its update order.
  void PushKeyNextFrame(Key k) { nextKeys_.push_back(k); }
  const std::vector<Key>& keys() const { return keys_; }
  bool KeyPressed(Key k) const;
  void PushAppEvent(AppEvent e) { appEvents_.push_back(e); }
  const std::vector<AppEvent>& appEvents() const { return appEvents_; }
  bool AppEventHappened(AppEvent e) const;

  // Screen size in pixels (the reference 480 x 800 unless a window says otherwise).
  Vec2 screenSize{480.0f, 800.0f};
  // Set while a text input has the focus: the window then reports typed text (and shows a
  // phone's keyboard) and letter keys stop standing for swipes.
  bool textInputWanted = false;

  void FrameEnd() override {
    pointers_.clear();
    keys_.clear();
    game_.clear();
    text_.clear();
    appEvents_.clear();
    uiTook_ = false;
    keys_.swap(nextKeys_);
  }

 private:
  std::vector<PointerEvent> pointers_;
  std::vector<PointerEvent> game_;
  std::vector<Key> keys_;
  std::vector<AppEvent> appEvents_;
  std::string text_;
  bool uiTook_ = false;
  std::vector<Key> nextKeys_;
};

}  // namespace tz
