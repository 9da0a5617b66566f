// LoadDataGame: the start-up object. When it is created it counts the start, starts both
// free-reward timers on the first start of an install and loads every saved value into the
// registry (Modules::LoadDataSave).
#pragma once
#include "engine/core/Reflection.h"

namespace tz {

class LoadDataGame : public Component {
  TZ_COMPONENT(LoadDataGame)
 public:
  // The holder of the resource registry, handed to Modules::listResources.
  GameObject* listResources = nullptr;

  void Awake() override;

  // The client's start-up: a new "LoadDataGame" object in `world`, whose creation runs the
  // load. It is made before any scene is loaded, so whatever scene follows finds the saved
  // values in place. A LoadDataGame that a scene carries as well only hands over its
  // listResources: the load runs once per start.
  static LoadDataGame* CreateStartup(World& world);

 private:
  static inline bool loaded_ = false;
};

}  // namespace tz
