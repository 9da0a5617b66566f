#include "game/screens/LoopPilot.h"

#include <cstring>

#include "engine/core/World.h"
#include "game/core/Modules.h"
#include "game/runner/Autopilot.h"
#include "game/screens/MessageSaveMe.h"
#include "game/screens/PageMainGame.h"
#include "game/screens/RunEnd.h"
#include "game/screens/ScreenButtons.h"

namespace tz {

TZ_REFLECT(LoopPilot) {
  t.Field("waitMenu", &LoopPilot::waitMenu)
      .Field("waitDialog", &LoopPilot::waitDialog)
      .Field("plays", &LoopPilot::plays)
      .Field("continues", &LoopPilot::continues)
      .Field("letRunOut", &LoopPilot::letRunOut)
      .Field("results", &LoopPilot::results)
      .Field("highScores", &LoopPilot::highScores)
      .Field("boxTaps", &LoopPilot::boxTaps);
}

namespace {
bool Showing(const GameObject* g) { return g && g->activeInHierarchy(); }
}  // namespace

void LoopPilot::Start() {}

// True once `what` has been on screen for `wait` seconds (unscaled), and only once per showing.
bool LoopPilot::After(const char* what, float wait) {
  if (std::strcmp(seen_, what) != 0) {
    seen_ = what;
    since_ = 0.0f;
    answered_ = false;
  }
  since_ += world().clock().unscaledDeltaTime();
  if (answered_ || since_ < wait) return false;
  answered_ = true;
  return true;
}

void LoopPilot::Update() {
  World& w = world();
  PageMainGame* page = PageMainGame::Find(w);
  if (!page) return;  // scenes without the menu: the run's bot restarts runs itself
  if (auto* bot = gameObject()->GetComponent<Autopilot>()) bot->restartAfterCrash = false;
  if (w.clock().timeScale == 0.0f && !Showing(Modules::mesSaveMeBox)) return;
  if (Showing(Modules::bonusFirstBox)) {
    if (After("bonusFirst", waitDialog)) ScreenButtons::Press(w, "ButtonCloseBox");
  } else if (Showing(Modules::mesNotEnoughKey)) {
    if (After("notEnoughKeys", waitDialog)) ScreenButtons::Press(w, "ButtonCancel");
  } else if (Showing(Modules::mesSaveMeBox)) {
    auto* d = Modules::mesSaveMeBox->GetComponent<MessageSaveMe>();
    if (!d || !d->mesShow) return;
    bool pay = Modules::totalKey >= RunEnd::PriceReborn();
    if (After(pay ? "saveMePay" : "saveMeWait", waitDialog)) {
      if (pay && ScreenButtons::Press(w, "ButtonSaveMeClick"))
        ++continues;
      else if (!pay)
        ++letRunOut;
    }
  } else if (Showing(Modules::containHighScore)) {
    if (After("highScore", waitDialog * 3) && ScreenButtons::Press(w, "TapToContinue"))
      ++highScores;
  } else if (Showing(Modules::containOpenBox)) {
    // The page takes one tap to open a box and one to go on, and ignores taps while a box
    // opens: the bot taps at a steady pace until the page has gone.
    if (After("openBox", waitDialog * 2)) {
      if (ScreenButtons::Press(w, "PageOpenMysteryBox.TapScene")) ++boxTaps;
      seen_ = "";
    }
  } else if (Showing(Modules::containAchievement)) {
    if (After("results", waitDialog * 3) && ScreenButtons::Press(w, "ButtonGoHomeClick")) ++results;
  } else if (Showing(Modules::containMainGame) && Modules::statusGame == StatusGame::menu &&
             page->CheckNoMessageShow() && !page->mesAniStart) {
    if (After("menu", waitMenu) && ScreenButtons::Press(w, "ClickPlayGame")) ++plays;
  } else if (Showing(Modules::containMainGame) && Modules::statusGame == StatusGame::menu &&
             !page->mesAniStart) {
    // A dialog over the menu the bot did not ask for (the review prompt): closed again.
    if (After("menuDialog", waitDialog) && !ScreenButtons::Press(w, "ButtonClose"))
      ScreenButtons::Press(w, "ButtonCloseMessage");
  } else {
    After("", 0.0f);
  }
}

}  // namespace tz
