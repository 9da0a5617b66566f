/*
 * Drives the small panels shown during a run: timers for active power-ups, item buttons, the
 * count-up text and panels that open and remove themselves. A timer panel counts fixed updates up
 * to totalTime, fires its closing trigger, and after a short delay ends the power-up on the hero,
 * moves its column down and destroys itself. The item buttons spend stock held in Modules and pass
 * the item to the same hero. Triggers, pushes and hero calls go through null-tolerant helpers, and
 * delayed steps are scheduled by method name.
 */
#include "game/screens/InRunPanels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics2d/Physics2D.h"
#include "game/core/Counts.h"
#include "game/core/Modules.h"
#include "game/core/Texts.h"
#include "game/runner/HeroController.h"
#include "game/screens/PauseDialog.h"
#include "game/screens/ScreensIntrospection.h"

namespace tz {

// DestroyPanel is also scheduled and cancelled by this string, so a rename must change the
// registration, SetClosePanel and ResetTime together. The private closing_ flag is not exposed.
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

TZ_REFLECT(ButtonItemBuy) {
  t.Field("codeItem", &ButtonItemBuy::codeItem)
      .Method("ClickButton", &ButtonItemBuy::ClickButton)
      .Method("AddForeDown", &ButtonItemBuy::AddForeDown)
      .Method("RemoveGuide", &ButtonItemBuy::RemoveGuide);
}

TZ_REFLECT(EffectUpScore) {
  t.Field("timeEffect", &EffectUpScore::timeEffect)
      .Field("runTime", &EffectUpScore::runTime)
      .Field("timeHalfEffect", &EffectUpScore::timeHalfEffect)
      .Field("colorEffect", &EffectUpScore::colorEffect)
      .Field("addSizeFont", &EffectUpScore::addSizeFont)
      .Field("myText", &EffectUpScore::myText)
      .Field("mesEffect", &EffectUpScore::mesEffect)
      .Field("oldColor", &EffectUpScore::oldColor)
      .Field("oldSize", &EffectUpScore::oldSize)
      .Field("stepScore", &EffectUpScore::stepScore)
      .Field("stepColor", &EffectUpScore::stepColor)
      .Field("stepSize", &EffectUpScore::stepSize)
      .Field("runUp", &EffectUpScore::runUp)
      .Field("scoreNew", &EffectUpScore::scoreNew)
      .Field("scoreRun", &EffectUpScore::scoreRun)
      .Method("StartEffect", &EffectUpScore::StartEffect);
}

TZ_REFLECT(RunEffectPanel) {
  t.Field("startOpen", &RunEffectPanel::startOpen)
      .Field("timeRun", &RunEffectPanel::timeRun)
      .Method("CallClose", &RunEffectPanel::CallClose)
      .Method("DestroyPanelEffect", &RunEffectPanel::DestroyPanelEffect);
}

// ---- helpers ------------------------------------------------------------------------

void FireTrigger(GameObject* g, const std::string& trigger) {
  // A null object or one without an Animator is simply passed over, so callers need no checks of
  // their own.
  if (!g) return;
  if (auto* a = g->GetComponent<Animator>()) a->SetTrigger(trigger);
}

void ResetTrigger(GameObject* g, const std::string& trigger) {
  if (!g) return;
  if (auto* a = g->GetComponent<Animator>()) a->ResetTrigger(trigger);
}

namespace {

Text* ChildText(GameObject* g, std::string_view name) {
  GameObject* c = Modules::GetChildGameObject(g, name);
  return c ? c->GetComponent<Text>() : nullptr;
}

// The running hero, whose power-up operations the panels and item buttons call.
HeroController* Hero() {
  // Looked up afresh at each call, so no pointer to a replaced hero is kept. The result can be
  // null, and callers check it.
  GameObject* hero = Modules::mainCharacter;
  return hero ? hero->GetComponent<HeroController>() : nullptr;
}

void Push(GameObject* g) {
  if (!g) return;
  // The push is almost entirely along negative y. An object without a RigidBody2D stays where it
  // is.
  if (auto* rb = g->GetComponent<RigidBody2D>()) rb->AddForce({1.0f, -7000.0f});
}

}  // namespace

// ---- timer panel --------------------------------------------------------------------

void PanelShowUseItem::Start() {
  PushDown();
  // timeUseItem must be set before Start runs, because the first countdown is drawn from it here.
  ResetTime(timeUseItem);
  if (GameObject* bar = Modules::GetChildGameObject(gameObject(), "RunTime"))
    imgProgressBar = bar->GetComponent<Image>();
}

void PanelShowUseItem::PushDown() { Push(gameObject()); }

// Starts or restarts the countdown, with a random length between newTime.x and newTime.y; equal
// values give a fixed length. The panel stays the same object, so a repeated pickup extends the
// time without opening a second panel.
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
    // Without this cancel, the pending call would still destroy the panel, and end the power-up,
    // partway through the new countdown.
    CancelInvoke("DestroyPanel");
  }
}

void PanelShowUseItem::FixedUpdate() {
  if (Modules::statusGame == StatusGame::over) {
    world().Destroy(gameObject());  // the run is over: the panel goes and ends nothing
    return;
  }
  if (runTimeCool >= totalTime) {
    // Fixed updates keep arriving here during the closing delay. The flag makes the trigger and
    // the delayed call happen once, not on every tick.
    if (!closing_) {
      if (imgProgressBar) imgProgressBar->fillAmount = 0.0f;
      SetClosePanel();
    }
    return;
  }
  // The two flights count down in any state but over. Other items use up time only in play, and
  // stand still while a rocket, jumper or cable is in use, so the player does not lose their time
  // meanwhile.
  bool flight = codeItemNow == TypeItems::jetpack || codeItemNow == TypeItems::hoverbike;
  bool counts = flight || (Modules::statusGame == StatusGame::play && !Modules::useRocket &&
                           !Modules::useJumper && !Modules::useCable);
  if (counts) runTimeCool += 1;
  // The bar shows the share that is left: after 125 of 500 ticks it is 375 / 500 = 0.75.
  if (imgProgressBar && totalTime > 0)
    imgProgressBar->fillAmount = std::clamp(
        static_cast<float>(totalTime - runTimeCool) / static_cast<float>(totalTime), 0.0f, 1.0f);
}

void PanelShowUseItem::SetClosePanel() {
  closing_ = true;
  FireTrigger(gameObject(), "TriClose");
  // The delay leaves the closing animation time to show. The power-up itself goes on until
  // DestroyPanel runs, and ResetTime can still call that off.
  Invoke("DestroyPanel", 0.3f);
}

void PanelShowUseItem::DestroyPanel() {
  // With handleContent false the panel goes without touching the hero's power-up, but the column
  // below is still closed up.
  if (handleContent) {
    if (HeroController* hero = Hero()) {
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
      // Slots of equal parity form one column, numbered in steps of 2. When slot 1 closes, 3
      // becomes 1 and 5 becomes 3, while 2 and 4 are in the other column and stay.
      if (!other || other->numberSlot % 2 != numberSlot % 2 || other->numberSlot <= numberSlot)
        continue;
      other->numberSlot -= 2;
      other->PushDown();
    }
  }
  world().Destroy(gameObject());
}

// Ends the countdown early without closing directly: the next fixed update sees the time used up
// and takes the normal closing path. Pass false when the panel should go but leave the hero's item
// alone.
void PanelShowUseItem::RemovePanel(bool handleContentInput) {
  handleContent = handleContentInput;
  runTimeCool = totalTime;
}

// ---- item buttons -------------------------------------------------------------------

void ButtonItemBuy::ClickButton() {
  if (Modules::statusGame != StatusGame::play) return;
  GameObject* hero = Modules::mainCharacter;
  float heroX = hero ? hero->transform().position().x : 0.0f;
  int32_t* total = nullptr;
  TypeItems kind;
  void (*save)() = nullptr;
  if (codeItem == "headStart") {
    // These checks come before anything is spent, so a refused press costs nothing.
    if (!Modules::allowUseHoverbike) return;
    if (Modules::gameGuide == "YES") {
      // The guide accepts the head start only at step 5. Moving on to 6 and setting gameGuide to
      // "NO" keeps this block from running on the next press.
      if (Modules::stepGuide != 5) return;
      // The head start is the guide's last step.
      Modules::stepGuide = 6;
      if (Text* t = ChildText(Modules::panelGameGuide, "TextGuide"))
        t->text = LocalText("playBeginMove", Modules::indexLanguage);
      if (GameObject* icon = Modules::GetChildGameObject(Modules::panelGameGuide, "IconItemBuy"))
        if (auto* img = icon->GetComponent<Image>()) img->setEnabled(false);
      Modules::gameGuide = "NO";
      Modules::SaveGameGuide();
      // RemoveGuide comes a second later, so the changed guide text can still be seen.
      Invoke("RemoveGuide", 1.0f);
    }
    total = &Modules::totalHeadStart;
    kind = TypeItems::hoverbike;
    save = &Modules::SaveHeadStart;
  } else if (codeItem == "scoreBooster") {
    // The score booster has no part in the guide, so it is blocked until the guide is over.
    if (Modules::gameGuide == "YES") return;
    total = &Modules::totalScoreBooster;
    kind = TypeItems::scoreBooster;
    save = &Modules::SaveScoreBooster;
  } else {
    return;
  }
  // Past this point total, kind and save are all set, because an unknown codeItem has already
  // returned.
  if (*total < 1) return;
  *total -= 1;
  save();
  if (Text* n = ChildText(gameObject(), "Number")) n->text = std::to_string(*total);
  // A missing hero does not stop the press: the stock has already been lowered and saved.
  if (HeroController* h = Hero()) h->RunFunctionItem(kind, heroX, true);
  if (*total <= 0) {
    *total = 0;
    FireTrigger(gameObject(), "TriClose");
  }
}

void ButtonItemBuy::AddForeDown() {
  // Closed, this button no longer takes its place in the column.
  if (auto* rb = gameObject()->GetComponent<RigidBody2D>()) rb->setEnabled(false);
  if (auto* col = gameObject()->GetComponent<BoxCollider2D>()) col->setEnabled(false);
  GameObject* box = Modules::containButtonBuy;
  if (!box) return;
  for (GameObject* g : box->children()) {
    auto* other = g->GetComponent<ButtonItemBuy>();
    // Destroyed buttons and those sharing this button's codeItem get no push.
    if (other && !g->destroyed() && other->codeItem != codeItem) Push(g);
  }
}

void ButtonItemBuy::RemoveGuide() {
  if (Modules::panelGameGuide) Modules::panelGameGuide->SetActive(false);
  // The progress panels of an active mission or challenge come back (their refresh belongs
  // to the missions module).
  if (!Modules::dataMissionsUse.empty() && Modules::panelMissions)
    Modules::panelMissions->SetActive(true);
  if (!Modules::dataChallengeUse.empty() && Modules::panelChallenge)
    Modules::panelChallenge->SetActive(true);
}

// ---- count-up -----------------------------------------------------------------------

void EffectUpScore::TakeText() {
  // Runs once, from Start or the first StartEffect, whichever comes first, so a later effect
  // cannot store a half-changed colour as the original.
  if (started_) return;
  started_ = true;
  if (!myText) myText = gameObject()->GetComponent<Text>();
  timeHalfEffect = timeEffect / 2;
  if (myText) {
    oldColor = myText->color;
    oldSize = static_cast<float>(myText->fontSize);
  }
}

void EffectUpScore::Start() { TakeText(); }

void EffectUpScore::StartEffect(float score) {
  TakeText();
  // A zero step count would divide by zero: at least one step each.
  int steps = std::max(1, timeEffect);
  int half = std::max(1, timeHalfEffect);
  scoreNew = score;
  // A score of 100 over the default 10 steps adds 10 per tick.
  stepScore = score / static_cast<float>(steps);
  stepColor = (colorEffect - oldColor) / static_cast<float>(half);
  stepSize = static_cast<float>(addSizeFont) / static_cast<float>(half);
  scoreRun = 0.0f;
  runTime = 0;
  mesEffect = true;
  runUp = true;
}

// A count-up text's largest font size.
constexpr int32_t kLongestFont = 1000;

void EffectUpScore::FixedUpdate() {
  if (!mesEffect) return;
  char buf[32];
  auto show = [&](float v) {
    if (!myText) return;
    // The value is bounded before the cast to keep it in range. Even a 64-bit long needs at most
    // 20 characters and the terminator, so the buffer is large enough.
    std::snprintf(buf, sizeof buf, "%ld",
                  static_cast<long>(BoundedWhole(v, -kMaxCount, kMaxCount)));
    myText->text.assign(buf);  // the text's own buffer: no new allocation once it is long enough
  };
  scoreRun += stepScore;
  show(scoreRun);
  if (runTime < timeHalfEffect) {
    runTime += 1;
    if (!myText) return;
    if (runUp) {
      myText->color += stepColor;
      myText->fontSize = BoundedWhole(myText->fontSize + stepSize, 0, kLongestFont);
    } else {
      myText->color -= stepColor;
      myText->fontSize = BoundedWhole(myText->fontSize - stepSize, 0, kLongestFont);
    }
  } else if (runUp) {
    // This turning tick leaves colour and size alone; resetting runTime gives the shrinking half
    // as many ticks as the swelling one.
    runUp = false;
    runTime = 0;
  } else {
    mesEffect = false;
    show(scoreNew);
    if (myText) {
      // Putting back the stored values removes what repeated adding and rounding may have left
      // over.
      myText->color = oldColor;
      myText->fontSize = BoundedWhole(oldSize, 0, kLongestFont);
    }
  }
}

// ---- open-and-close effect ----------------------------------------------------------

void RunEffectPanel::Start() {
  // Without startOpen the panel neither opens nor schedules its own removal. With it, timeRun
  // counts from Start and so includes the opening animation.
  if (!startOpen) return;
  FireTrigger(gameObject(), "TriOpen");
  Invoke("DestroyPanelEffect", timeRun);
}

// This only fires the trigger; the object stays until DestroyPanelEffect is called.
void RunEffectPanel::CallClose() { FireTrigger(gameObject(), "TriClose"); }

void RunEffectPanel::DestroyPanelEffect() { world().Destroy(gameObject()); }

void RegisterPauseTypes();

// Call this before loading scenes that use these components. It also brings in the pause types and
// the introspection, so one call covers the in-run screens.
void RegisterInRunScreenTypes() {
  PanelShowUseItem::StaticType();
  ButtonItemBuy::StaticType();
  EffectUpScore::StaticType();
  RunEffectPanel::StaticType();
  RegisterPauseTypes();
  RegisterScreensIntrospection();
}

}  // namespace tz
