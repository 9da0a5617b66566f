// The new-best-score page: the best score counting up, a copy of the character running in,
// and a tap (or the back key) on to the mystery box page or the results.
#pragma once
#include "engine/ui/Widgets.h"
#include "game/screens/PageBase.h"

namespace tz {

class PageHighScore : public PageBase {
  TZ_COMPONENT(PageHighScore)
 public:
  Text* textHighScore = nullptr;  // carries the count-up effect
  Vec3 pointBeginHero{-3.0f, 0.0f, 6.0f};
  Vec3 pointShowHero{0.0f, 0.0f, 6.0f};
  Vec3 angleBeginHero{0.0f, 180.0f, 0.0f};
  float speedMove = 3.0f;
  GameObject* myHero = nullptr;
  Text* textTitleHighScore = nullptr;
  Text* textTapToContinue = nullptr;

  void CallStart() override;
  void Update() override;
  void ChangeAllLanguage();
  void TapToContinue();
  void MovePageOver();
};

}  // namespace tz
