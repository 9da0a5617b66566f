#include "game/screens/PanelShowUseItem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "game/core/Counts.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/screens/ObjectCalls.h"

namespace tz {

TZ_REFLECT(PanelShowUseItem) {
  t.Field("numberSlot", &PanelShowUseItem::numberSlot)
      .Field("codeItemNow", &PanelShowUseItem::codeItemNow)
      .Field("timeUseItem", &PanelShowUseItem::timeUseItem)
      .Field("totalTime", &PanelShowUseItem::totalTime)
      .Field("runTimeCool", &PanelShowUseItem::runTimeCool)
      .Field("imgProgressBar", &PanelShowUseItem::imgProgressBar)
      .Field("handleContent", &PanelShowUseItem::handleContent)
      .Method("ResetTime", &PanelShowUseItem::ResetTime)
      .Method("SetClosePanel", &PanelShowUseItem::SetClosePanel)
      .Method("DestroyPanel", &PanelShowUseItem::DestroyPanel)
      .Method("RemovePanel", &PanelShowUseItem::RemovePanel)
      .Method("PushDown", &PanelShowUseItem::PushDown);
}

// ---- timer panel --------------------------------------------------------------------

void PanelShowUseItem::Start() {
  PushDown();
  ResetTime(timeUseItem);
  if (GameObject* bar = Modules::GetChildGameObject(gameObject(), "RunTime"))
    imgProgressBar = bar->GetComponent<Image>();
}

void PanelShowUseItem::PushDown() { PushDownInColumn(gameObject()); }

void PanelShowUseItem::ResetTime(Vec2 newTime) {
  timeUseItem = newTime;
  // Whole seconds, halves to even.
  // Bounded first: a time made from an absurd level (a damaged save, a script) must not
  // wrap into a negative count that closes the panel at once.
  constexpr int32_t kLongestSeconds = 24 * 3600;
  int32_t seconds = BoundedWhole(world().random().Range(newTime.x, newTime.y), 0, kLongestSeconds);
  totalTime = Modules::SecondsToTimePerFrame(seconds);
  runTimeCool = 0;
  // A pickup that comes while the panel is closing keeps it: the close is called off.
  if (closing_) {
    closing_ = false;
    CancelInvoke("DestroyPanel");
  }
}

void PanelShowUseItem::FixedUpdate() {
  if (Modules::statusGame == StatusGame::over) {
    world().Destroy(gameObject());  // the run is over: the panel goes and ends nothing
    return;
  }
  if (runTimeCool >= totalTime) {
    if (!closing_) {
      if (imgProgressBar) imgProgressBar->fillAmount = 0.0f;
      SetClosePanel();
    }
    return;
  }
  bool flight = codeItemNow == TypeItems::jetpack || codeItemNow == TypeItems::hoverbike;
  bool counts = flight || (Modules::statusGame == StatusGame::play && !Modules::useRocket &&
                           !Modules::useJumper && !Modules::useCable);
  if (counts) runTimeCool += 1;
  if (imgProgressBar && totalTime > 0)
    imgProgressBar->fillAmount = std::clamp(
        static_cast<float>(totalTime - runTimeCool) / static_cast<float>(totalTime), 0.0f, 1.0f);
}

void PanelShowUseItem::SetClosePanel() {
  closing_ = true;
  FireTrigger(gameObject(), "TriClose");
  Invoke("DestroyPanel", 0.3f);
}

void PanelShowUseItem::DestroyPanel() {
  if (handleContent) {
    if (HeroController* hero = RunningHero()) {
      switch (codeItemNow) {
        case TypeItems::sneaker:
          hero->RemovePowerItem();
          break;
        case TypeItems::magnet:
          hero->RemoveMagnetItem(true);
          break;
        case TypeItems::xpoint:
          hero->RemoveXPointItem();
          break;
        case TypeItems::hoverboard:
          hero->RemoveSkisItem(true);
          break;
        default:
          break;  // the flights last while their panel shows
      }
    }
  }
  // The panels above this one in its column drop into the gap.
  if (GameObject* parent = gameObject()->parent()) {
    for (GameObject* g : parent->children()) {
      if (g == gameObject() || g->destroyed()) continue;
      auto* other = g->GetComponent<PanelShowUseItem>();
      if (!other || other->numberSlot % 2 != numberSlot % 2 || other->numberSlot <= numberSlot)
        continue;
      other->numberSlot -= 2;
      other->PushDown();
    }
  }
  world().Destroy(gameObject());
}

void PanelShowUseItem::RemovePanel(bool handleContentInput) {
  handleContent = handleContentInput;
  runTimeCool = totalTime;
}

}  // namespace tz
