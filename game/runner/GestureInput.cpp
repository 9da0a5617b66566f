#include "game/runner/GestureInput.h"

#include <cmath>

#include "game/runner/HeroController.h"

namespace tz {

TZ_REFLECT(GestureInput) {
  t.Field("hero", &GestureInput::hero)
      .Field("swipeDistance", &GestureInput::swipeDistance)
      .Field("doubleTapTime", &GestureInput::doubleTapTime)
      .Field("doubleTaps", &GestureInput::doubleTaps)
      .Field("readPointers", &GestureInput::readPointers);
}

void GestureInput::Command(int dir, bool first) {
  if (!hero) return;
  switch (dir) {
    case 0:
      hero->MoveLeft(first);
      break;
    case 1:
      hero->MoveRight(first);
      break;
    case 2:
      hero->MoveUp(first);
      break;
    case 3:
      hero->MoveDown(first);
      break;
    default:
      break;
  }
}

void GestureInput::Update() {
  Input& in = Input::Of(world());
  Vec2 scale = Vec2(480.0f, 800.0f) / glm::max(in.screenSize, Vec2(1.0f));
  for (const PointerEvent& e : in.pointerEvents()) {
    if (!readPointers) break;
    Vec2 p = e.position * scale;
    switch (e.phase) {
      case PointerPhase::Down:
        down_ = true;
        start_ = p;
        swipedThisGesture_ = false;
        moved_ = false;
        break;
      case PointerPhase::Move:
      case PointerPhase::Up: {
        if (!down_) break;
        Vec2 d = p - start_;
        if (std::fabs(d.x) >= swipeDistance || std::fabs(d.y) >= swipeDistance) {
          moved_ = true;
          int dir = std::fabs(d.x) > std::fabs(d.y) ? (d.x < 0 ? 0 : 1) : (d.y < 0 ? 2 : 3);
          Command(dir, !swipedThisGesture_);
          swipedThisGesture_ = true;
          start_ = p;  // a long drag can swipe again
        }
        if (e.phase == PointerPhase::Up) {
          down_ = false;
          if (!moved_) {
            float now = world().clock().unscaledTime();
            if (now - lastTapTime_ <= doubleTapTime) {
              ++doubleTaps;
              if (hero) hero->UseSkis();
              lastTapTime_ = -10.0f;
            } else {
              lastTapTime_ = now;
            }
          }
        }
        break;
      }
    }
  }
  for (Key k : in.keys()) {
    switch (k) {
      case Key::Left:
        Command(0, true);
        break;
      case Key::Right:
        Command(1, true);
        break;
      case Key::Up:
        Command(2, true);
        break;
      case Key::Down:
        Command(3, true);
        break;
      case Key::DoubleTap:
        ++doubleTaps;
        if (hero) hero->UseSkis();
        break;
      default:
        break;
    }
  }
}

}  // namespace tz
