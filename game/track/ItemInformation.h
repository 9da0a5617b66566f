// A pickup of a segment (one per coin too): its kind, whether it shows, its spin, its
// replacement, and the late reveal of coins and airborne pickups.
#pragma once
#include <limits>
#include <string>

#include "engine/core/Reflection.h"
#include "game/core/GameEnums.h"

namespace tz {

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

 private:
  // The spin of one fixed step, kept while the step's angle stays the same.
  float spinDegrees_ = std::numeric_limits<float>::quiet_NaN();
  Quat spinStep_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace tz
