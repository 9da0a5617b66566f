// Input of one frame: pointer (touch or mouse) events and keys, pushed by the window or by
// a headless script before the frame runs and read by components during it.
#pragma once
#include <string>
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

enum class Key { Left, Right, Up, Down, DoubleTap, Back };

class Input : public System {
 public:
  static Input& Of(World& world);  // made on first use

  void PushPointer(PointerEvent e) { pointers_.push_back(e); }
  void PushKey(Key k) { keys_.push_back(k); }
  // A key raised by game code during a frame (a bot): it arrives with the next frame's input,
  // so every reader sees it whatever its update order.
  void PushKeyNextFrame(Key k) { nextKeys_.push_back(k); }
  const std::vector<PointerEvent>& pointerEvents() const { return pointers_; }
  const std::vector<Key>& keys() const { return keys_; }
  bool KeyPressed(Key k) const;

  // Screen size in pixels (the reference 480 x 800 unless a window says otherwise).
  Vec2 screenSize{480.0f, 800.0f};

  void FrameEnd() override {
    pointers_.clear();
    keys_.clear();
    keys_.swap(nextKeys_);
  }

 private:
  std::vector<PointerEvent> pointers_;
  std::vector<Key> keys_;
  std::vector<Key> nextKeys_;
};

}  // namespace tz
