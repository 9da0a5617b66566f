/*
 * Spends bought items during a run. A press chooses a stock counter, an item kind and a save
 * function from codeItem, then follows one shared path: take one, save, refresh the label, start
 * the item on the hero, and fire the closing trigger once the stock is empty. A head start pressed
 * at the guide's last step also ends the guide and schedules RemoveGuide. The counters and the
 * guide's state live in Modules, so they are shared with other code.
 */
#include "game/screens/ButtonItemBuy.h"

#include "engine/core/World.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Widgets.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/runner/HeroController.h"
#include "game/screens/ObjectCalls.h"

namespace tz {

TZ_REFLECT(ButtonItemBuy) {
  t.Field("codeItem", &ButtonItemBuy::codeItem)
      .Method("ClickButton", &ButtonItemBuy::ClickButton)
      .Method("AddForeDown", &ButtonItemBuy::AddForeDown)
      .Method("RemoveGuide", &ButtonItemBuy::RemoveGuide);
}

namespace {

Text* ChildText(GameObject* g, std::string_view name) {
  GameObject* c = Modules::GetChildGameObject(g, name);
  return c ? c->GetComponent<Text>() : nullptr;
}

}  // namespace

// ---- item buttons -------------------------------------------------------------------

void ButtonItemBuy::ClickButton() {
  if (Modules::statusGame != StatusGame::play) return;
  GameObject* hero = Modules::mainCharacter;
  float heroX = hero ? hero->transform().position().x : 0.0f;
  int32_t* total = nullptr;
  TypeItems kind;
  void (*save)() = nullptr;
  if (codeItem == "headStart") {
    if (!Modules::allowUseHoverbike) return;
    if (Modules::gameGuide == "YES") {
      // While the guide runs, a head start works only at step 5; a press at another step leaves
      // both the stock and the guide untouched.
      if (Modules::stepGuide != 5) return;
      // The head start is the guide's last step.
      Modules::stepGuide = 6;
      AllLanguages::SetLabel(ChildText(Modules::panelGameGuide, "TextGuide"), "playBeginMove",
                             LangFont::A);
      if (GameObject* icon = Modules::GetChildGameObject(Modules::panelGameGuide, "IconItemBuy"))
        if (auto* img = icon->GetComponent<Image>()) img->setEnabled(false);
      Modules::gameGuide = "NO";
      Modules::SaveGameGuide();
      // The one-second delay leaves the new guide text on screen for a moment before its panel
      // goes.
      Invoke("RemoveGuide", 1.0f);
    }
    total = &Modules::totalHeadStart;
    kind = TypeItems::hoverbike;
    save = &Modules::SaveHeadStart;
  } else if (codeItem == "scoreBooster") {
    if (Modules::gameGuide == "YES") return;
    total = &Modules::totalScoreBooster;
    kind = TypeItems::scoreBooster;
    save = &Modules::SaveScoreBooster;
  } else {
    return;
  }
  if (*total < 1) return;
  *total -= 1;
  // The lowered stock is saved before the item starts. From a stock of 1 the label shows 0, the
  // item still runs, and only then does the button close.
  save();
  if (Text* n = ChildText(gameObject(), "Number")) n->text = std::to_string(*total);
  if (HeroController* h = RunningHero()) h->RunFunctionItem(kind, heroX, true);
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
    // Comparing codeItem leaves out this button itself, along with any other that has the same
    // code.
    if (other && !g->destroyed() && other->codeItem != codeItem) PushDownInColumn(g);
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

}  // namespace tz
