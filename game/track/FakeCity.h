// The far-city backdrop (registry panelFakeCity): a skyline far down the track behind the
// fog, one child per theme named as in `looks` (index = scene index). It shows the child of
// the running scene and applies that child's WorldLook (the theme's light, sky and fog), if
// any; the track shows and hides the whole backdrop (hidden on the bonus road).
// It publishes itself as panelFakeCity unless a page already has.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

class TerrainController;

class FakeCity : public Component {
  TZ_COMPONENT(FakeCity)
 public:
  std::vector<std::string> looks;  // child name per scene index ("" or missing: none)
  int sceneShown = -2;             // the scene whose look shows (-2: none chosen yet)

  void Awake() override;
  void OnEnable() override { Update(); }
  void Update() override;
  void OnDestroy() override;

 private:
  TerrainController* terrain_ = nullptr;
  std::weak_ptr<void> terrainLife_;
};

}  // namespace tz
