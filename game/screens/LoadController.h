// The loading scene's controller: publishes the segment pool and the pool of other shared
// objects, builds the segment pool one object per physics step while the progress bar fills
// and changes colour, plays the closing effect and then replaces the loading scene with the
// main scene. Both pools are kept alive across the scene load.
#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace tz {

class LoadController : public Component {
  TZ_COMPONENT(LoadController)
 public:
  std::string nameSceneLoad = "MainGame";
  GameObject* poolTerrains = nullptr;  // carries CreatePoolTerrains
  GameObject* poolOthers = nullptr;
  Image* imgProgress = nullptr;
  Vec4 colorStart{1.0f, 0.2f, 0.2f, 1.0f};
  Vec4 colorEnd{0.2f, 1.0f, 0.2f, 1.0f};
  GameObject* effectPanel = nullptr;  // carries RunEffectPanel

  // The loading scene starts the load once, when this component starts.
  void Start() override;

  void CallStart();
  // Timed calls by name.
  void CallRun();
  void CheckProgress();
  void NextScene();

  // The bar's colour at a fill between 0 and 1.
  Vec4 ColorAt(float fill) const;
};

}  // namespace tz
