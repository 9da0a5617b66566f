// A page whose own contents come later (characters, shop, mystery box, the results and
// leaderboards): it shows its title, on the results page the run's score and coins, and
// buttons back to the menu and, on the results page, straight into a new run.
#pragma once
#include <string>

#include "engine/ui/Widgets.h"
#include "game/screens/PageBase.h"

namespace tz {

class PagePlaceholder : public PageBase {
  TZ_COMPONENT(PagePlaceholder)
 public:
  std::string keyTitle;  // text key of the page title
  Text* textTitle = nullptr;
  Text* textScore = nullptr;  // this run's score, when the run's score is to be shown
  Text* textCoins = nullptr;
  Text* textBest = nullptr;
  Text* textButtonHome = nullptr;
  Text* textButtonPlay = nullptr;
  int shown = 0;  // times the page was started

  void CallStart() override;
  void Update() override;
  // The back button and the device's back key: home to the menu.
  void ButtonBackClick();
  // A new run at once: the menu's tap to play on the way (autoTapPlay).
  void ButtonPlayClick();
};

}  // namespace tz
