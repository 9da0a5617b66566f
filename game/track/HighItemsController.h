// What a segment carries: obstacles (BarrierController on the obstacle, BarrierInformation on
// its colliders, read by the hero's contact rules) and pickups (ItemInformation, one per coin
// too), the airborne trail and pooled effects (HighItemsController, PlayParticle), the
// collapsing tiles of the bonus road (BonusRoadDown) and the mystery box's prize record.
// Field names and defaults are the authored data's.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"
#include "game/core/GameEnums.h"

namespace tz {

class TerrainController;

class BarrierController : public Component {
  TZ_COMPONENT(BarrierController)
 public:
  float lengthBarrier = 0.0f;
  int percentShow = 100;
  // z change per physics step at game speed 1; negative drives towards the hero.
  float speedMove = 0.0f;
  GameObject* objectOther = nullptr;
  float farMoreHide = 0.0f;
  GameObject* listLights = nullptr;
  AudioClip* audioHorn = nullptr;
  int percentPlay = 100;
  float distancePlay = 70.0f;
  bool statusPlay = false;
  bool startNow = false;

  // Decides and arms the obstacle when its segment is laid: it stays live, gives way to its
  // replacement, or is switched off (tutorial, menu near the hero, short ones in a flight).
  void CallStart();
  void ResetBarrier() { startNow = false; }
  // Moving obstacles drive, obstacles far behind are switched off, the horn decision.
  void FixedUpdate() override;
  // z of the end nearest the hero.
  float NearEnd() const;
};

class BarrierInformation : public Component {
  TZ_COMPONENT(BarrierInformation)
 public:
  bool supportSkis = false;
  TypeBarrier typeBarrier = TypeBarrier::normal;
  TypeFalling typeFalling = TypeFalling::back;
  bool isWallLeft = false;
  bool isWallRight = false;
  bool neverDestroy = false;
  // Switched off when the obstacle is cleared; empty means the collider's own object.
  GameObject* parentBarrier = nullptr;

  void Start() override;
};

class ItemInformation : public Component {
  TZ_COMPONENT(ItemInformation)
 public:
  TypeItems typeItem = TypeItems::coin;
  int percentShow = 100;
  GameObject* objectOther = nullptr;
  GameObject* pointFllow = nullptr;
  GameObject* meshShow = nullptr;
  float speedRotate = 50.0f;
  bool heightItem = false;
  std::string valueText;
  int indexText = -1;
  bool checkShowItems = false;
  bool startNow = false;

  // Decides and arms the pickup when its segment is laid (or the trail places it).
  void CallStart();
  void ResetItem();
  // Spin, switch-off behind the hero, and the late reveal of coins and airborne pickups.
  void FixedUpdate() override;
  // A coin can be taken or pulled only while its first child (its model) shows.
  bool Visible() const;
};

class ItemBonusInformation : public Component {
  TZ_COMPONENT(ItemBonusInformation)
 public:
  int codeItem = 0;
  int indexInfo = 0;
  Vec2 valueItem{0.0f, 0.0f};
};

// A pooled effect: its sound and every particle system of it and its children.
class PlayParticle : public Component {
  TZ_COMPONENT(PlayParticle)
 public:
  AudioClip* audioPlay = nullptr;

  void Play(bool isCoins);
  bool IsPlay() const;
};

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

// A bonus-road tile that dips when the hero lands on it, comes back, then drops away.
class BonusRoadDown : public Component {
  TZ_COMPONENT(BonusRoadDown)
 public:
  GameObject* parentTran = nullptr;
  Vec2 timeFall{0.1f, 0.5f};
  float timeDownStart = 0.2f, speedDownStart = 16.0f;
  float timeDownEnd = 0.4f, speedDownEnd = 8.0f;
  float timeDownTrap = 2.0f, speedDownTrap = 70.0f;
  int percentPlay = 100;
  bool statusRun = false;
  float runStart = 0.0f, runEnd = 0.0f, runTrap = 0.0f;
  bool startRunStart = false, startRunEnd = false, startRunTrap = false;

  void OnEnable() override;
  void OnCollisionEnter(const Collision& c) override;
  void Update() override;
  bool GetStatusTrap() const { return startRunTrap; }
  // Timed call by name: the drop.
  void StartTrap();
};

}  // namespace tz
