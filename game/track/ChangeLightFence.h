// A fence light that changes like a traffic light: red, green, yellow, red (red, green, red
// without a yellow), each phase lasting a uniform draw from `timeChange` seconds. The three
// lights are the colours its own mesh shows; a yellow with alpha 0 means there is none.
#pragma once
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

namespace tz {

class MeshRenderer;

class ChangeLightFence : public Component {
  TZ_COMPONENT(ChangeLightFence)
 public:
  Vec4 lightRed{1.0f, 0.15f, 0.1f, 1.0f};
  Vec4 lightGreen{0.2f, 1.0f, 0.3f, 1.0f};
  Vec4 lightYellow{1.0f, 0.8f, 0.1f, 0.0f};
  Vec2 timeChange{5.0f, 10.0f};
  bool lightRedNow = true;
  bool lightYellowNow = false;
  MeshRenderer* myMesh = nullptr;

  void Start() override;
  // Timed call by name: the next phase, then itself again.
  void UpdateNewLight();

 private:
  void Show(const Vec4& c);
  Random random_;
};

}  // namespace tz
