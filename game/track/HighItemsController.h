#pragma once
#include <memory>
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

class TerrainController;

// The airborne coin trail laid while the hero flies, the airborne pickups beside it, and the
// pooled coin and pickup effects. One object that outlives scene loads (registry poolOthers).
class HighItemsController : public Component {
  TZ_COMPONENT(HighItemsController)
 public:
  float heighItems = 27.0f;
  float farMaxItems = 50.0f;
  Vec2 rangeChange{15.0f, 30.0f};
  int percentItems = 5;
  std::vector<GameObject*> listCoins;
  std::vector<GameObject*> listItems;
  std::vector<GameObject*> listParCoins;
  std::vector<GameObject*> listParEatCoins;
  std::vector<GameObject*> listParEatItems;
  bool lockAllItem = true;
  int oldIndexCoins = 0;
  int runCoinLane = 0;
  int totalCoinLane = 15;
  int indexLane = 0;
  int oldLane = 0;
  float distance = 5.0f;

  void FixedUpdate() override;
  // Switches off every trail coin and airborne pickup and takes them back from the track.
  void ResetAllItems();
  void PlayEffectCoin(GameObject* parent);
  void PlayEffectEatCoins(Vec3 position);
  void PlayEffectEatItems(Vec3 position);

  // The controller on the registry's poolOthers, if any.
  static HighItemsController* Find();

 private:
  // Switched on at (x, heighItems, farMaxItems), armed and handed to the last laid segment.
  void Place(GameObject* g, float x);
  void NewLaneStretch(bool changeLane);
  TerrainController* Terrain();
  // The stream controller, found by the main camera's name and kept while it lives: this pool
  // outlives scene loads, the stream does not.
  TerrainController* terrain_ = nullptr;
  std::weak_ptr<void> terrainLife_;
};

}  // namespace tz
