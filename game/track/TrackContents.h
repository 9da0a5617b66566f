// What a segment carries: obstacles (BarrierController on the obstacle, BarrierInformation on
// its colliders, read by the hero's contact rules) and pickups (ItemInformation, one per coin
// too), and the mystery box's prize record. Field names and defaults are the authored data's.
#pragma once
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"
#include "game/core/GameEnums.h"

namespace tz {

class BarrierController : public Component {
  TZ_COMPONENT(BarrierController)
 public:
  float lengthBarrier = 0.0f;
  int percentShow = 100;
  float speedMove = 0.0f;
  GameObject* objectOther = nullptr;
  float farMoreHide = 0.0f;
  GameObject* listLights = nullptr;
  AudioClip* audioHorn = nullptr;
  int percentPlay = 100;
  float distancePlay = 70.0f;
  bool statusPlay = false;
  bool startNow = false;

  void CallStart();
  void ResetBarrier() { startNow = false; }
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

  void CallStart();
  void ResetItem();
};

class ItemBonusInformation : public Component {
  TZ_COMPONENT(ItemBonusInformation)
 public:
  int codeItem = 0;
  int indexInfo = 0;
  Vec2 valueItem{0.0f, 0.0f};
};

}  // namespace tz
