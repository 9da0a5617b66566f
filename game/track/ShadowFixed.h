// A character's blob shadow: a copy of `fakeShadow` kept on the ground straight below
// `pointRaycast` while the run's page (or the high-score page) shows. It goes away during the
// bonus effect, over more than 50 units of air, and at effects level 2 (the reduced look has
// no shadows); the hero switches it around the bonus road. At most one copy per character.
// A scene without either page (no main page yet, the test scenes) counts as showing the run.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"

namespace tz {

class ShadowFixed : public Component {
  TZ_COMPONENT(ShadowFixed)
 public:
  GameObject* fakeShadow = nullptr;
  GameObject* pointRaycast = nullptr;
  std::vector<std::string> colliderAllow;  // layer names that count as ground
  GameObject* shadowShow = nullptr;
  RaycastHit hit;

  void Update() override;
  void OnDestroy() override { RemoveShadow(); }
  void RemoveShadow();
  void SetActiveShadow(bool value);

 private:
  // The copy, unless something else destroyed it (a page that replaced its parent). The
  // template has a MeshRenderer, whose life token stands for the copy's.
  GameObject* Shadow();
  std::weak_ptr<void> shadowLife_;
};

}  // namespace tz
