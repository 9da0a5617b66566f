// On the main camera during a balloon flight: the higher the hero climbs, the thinner the fog
// (its start and end come nearer, down to floors) and the fainter the far-city backdrop. The
// balloon climb enables it; the balloon landing and the menu reset call ResetValue() and
// disable it.
#pragma once
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

class MeshRenderer;

class ChangeHeightFog : public Component {
  TZ_COMPONENT(ChangeHeightFog)
 public:
  float maxHeight = 50.0f;
  Vec2 fogOrigin{70.0f, 130.0f};
  Vec2 fogMinValue{0.0f, 30.0f};
  // The backdrop whose colour fades with height: every MeshRenderer under it takes its own
  // colour times `colorOrigin`, with the alpha of the fade.
  GameObject* matBGFakeCity = nullptr;
  Vec4 colorOrigin{1.0f};

  void FixedUpdate() override;
  void ResetValue();

 private:
  void SetBackdrop(Vec4 color);
  std::vector<std::pair<MeshRenderer*, Vec4>> backdrop_;  // each renderer and its own colour
  GameObject* backdropOf_ = nullptr;
};

}  // namespace tz
