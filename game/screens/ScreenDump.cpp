/*
 * Describes what the interface shows at the moment, either as one line of names or as ordered
 * JSON. Both functions find the main page, walk the same tables of pages and dialogs, and keep the
 * entries that are active in the hierarchy. The JSON adds figures read from the live widgets and
 * components, so it reports what is displayed and not what the registry holds. Its keys come out
 * in the order they are assigned, so moving a statement changes the dump.
 */
#include "game/screens/ScreenDump.h"

#include <array>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/Modules.h"
#include "game/screens/LoopPilot.h"
#include "game/screens/MenuDialog.h"
#include "game/screens/MessagePauseGame.h"
#include "game/screens/MessageSaveMe.h"
#include "game/screens/PageBase.h"
#include "game/screens/PageMainGame.h"
#include "game/screens/UpdateCountTime.h"

namespace tz {

namespace {

// An object switched on under a switched-off parent does not count as showing. Null counts as
// hidden, so page fields may be left unset.
bool Showing(const GameObject* g) { return g && g->activeInHierarchy(); }

// The non-empty texts of an object and its children that show, in hierarchy order.
nlohmann::ordered_json VisibleTexts(GameObject* g) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  std::vector<Text*> texts;
  g->GetComponentsInChildren<Text>(texts, false);
  for (Text* t : texts)
    if (t->isActiveAndEnabled() && !t->text.empty()) out.push_back(t->text);
  return out;
}

// Borrows both pointers: the names are string literals and the object may be null.
struct Named {
  const char* name;
  GameObject* g;
};

// The pages and the dialogs by their field names, in the dumps' order.
std::array<Named, 6> Pages(const PageMainGame& page) {
  return {Named{"containMainGame", page.containMainGame},
          Named{"containHeroConstruct", page.containHeroConstruct},
          Named{"containAchievement", page.containAchievement},
          Named{"containShopItem", page.containShopItem},
          Named{"containHighScore", page.containHighScore},
          Named{"containOpenBox", page.containOpenBox}};
}

// The size has to follow the list. One set too large would leave trailing entries with null
// pointers, which Showing skips.
std::array<Named, 18> Dialogs(const PageMainGame& page) {
  return {Named{"mesSetting", page.mesSetting},
          Named{"mesPauseGame", page.mesPauseGame},
          Named{"mesCountTime", page.mesCountTime},
          Named{"mesSaveMeBox", page.mesSaveMeBox},
          Named{"mesNotEnoughKey", page.mesNotEnoughKey},
          Named{"bonusFirstBox", page.bonusFirstBox},
          Named{"listLanguageBox", page.listLanguageBox},
          Named{"rateBox", page.rateBox},
          Named{"getSkisBox", page.getSkisBox},
          Named{"getKeysBox", page.getKeysBox},
          Named{"missionsBox", page.missionsBox},
          Named{"challengeBox", page.challengeBox},
          Named{"shareFBBox", page.shareFBBox},
          Named{"inviteFBBox", page.inviteFBBox},
          Named{"networkBox", page.networkBox},
          Named{"roomBox", page.roomBox},
          Named{"findOpponentsBox", page.findOpponentsBox},
          Named{"resultOnlineBox", page.resultOnlineBox}};
}

}  // namespace

std::string ShownScreens(World& world) {
  PageMainGame* page = PageMainGame::Find(world);
  if (!page) return "no page";
  std::string out = "no page";
  // If several pages show, the last in the table wins, while every shown dialog is appended:
  // "containMainGame + mesPauseGame".
  for (const Named& n : Pages(*page))
    if (Showing(n.g)) out = n.name;
  for (const Named& n : Dialogs(*page))
    if (Showing(n.g)) out += std::string(" + ") + n.name;
  return out;
}

nlohmann::ordered_json DumpScreens(World& world) {
  nlohmann::ordered_json out;
  PageMainGame* page = PageMainGame::Find(world);
  // The result is then a JSON null, not an empty object.
  if (!page) return out;
  // Stays null when no page shows, so the "page" key is written in either case.
  nlohmann::ordered_json shown = nullptr;
  nlohmann::ordered_json info = nullptr;
  for (const Named& n : Pages(*page))
    if (Showing(n.g)) {
      shown = n.name;
      // The page's component is looked for on its child of this name, not on the container itself.
      GameObject* cam = n.g->FindChild("MainCamera");
      if (auto* p = cam ? cam->GetComponent<PageBase>() : nullptr) info = p->Describe();
    }
  out["page"] = shown;
  // The shown page's own figures (the shop's prices and counts, for one).
  if (!info.is_null()) out["pageInfo"] = info;
  // The play layer is named first if both layers show.
  out["layer"] = Showing(page->containUIPlay) ? "play" : Showing(page->containUIMenu) ? "menu" : "";
  // The menu's parked police car and the parts it shows (its model and what was added to it).
  if (GameObject* car = page->carPolice; car && !car->destroyed()) {
    nlohmann::ordered_json parts = nlohmann::ordered_json::array();
    // Tests each part's own switch, so the parts are listed even while the car itself is hidden.
    for (GameObject* c : car->children())
      if (!c->destroyed() && c->activeSelf()) parts.push_back(c->name());
    out["policeCar"] = {{"shown", Showing(car)}, {"parts", parts}};
  }
  nlohmann::ordered_json dialogs = nlohmann::ordered_json::array();
  for (const Named& n : Dialogs(*page)) {
    if (!Showing(n.g)) continue;
    nlohmann::ordered_json d;
    d["name"] = n.name;
    d["texts"] = VisibleTexts(n.g);
    if (auto* menu = n.g->GetComponent<MenuDialog>())
      if (auto info = menu->Describe(); !info.is_null()) d["info"] = info;
    if (auto* s = n.g->GetComponent<MessageSaveMe>()) {
      // The price and key count are the label texts as drawn, empty when a label is not set.
      d["price"] = s->textKey ? s->textKey->text : std::string();
      d["keys"] = s->totalTextKey ? s->totalTextKey->text : std::string();
      d["counting"] = s->mesShow;
      d["tunTime"] = s->tunTime;
      d["totalTime"] = s->totalTime;
      d["fill"] = s->iconCooldown ? s->iconCooldown->fillAmount : 0.0f;
    }
    // Recognised by its object, because its two labels are fields of the page and not of a dialog
    // component.
    if (n.g == page->mesNotEnoughKey) {
      d["price"] = page->textNeedKeys ? page->textNeedKeys->text : std::string();
      d["keys"] = page->textTotalKeySave ? page->textTotalKeySave->text : std::string();
    }
    if (n.g == page->mesCountTime) {
      std::vector<UpdateCountTime*> counts;
      n.g->GetComponentsInChildren<UpdateCountTime>(counts, false);
      // Takes the first counter found, or 0 when there is none.
      d["count"] = counts.empty() ? 0 : counts.front()->timeBegin;
    }
    dialogs.push_back(d);
  }
  out["dialogs"] = dialogs;
  // Only root objects are searched for the pilot.
  for (GameObject* r : world.roots())
    if (auto* bot = r->GetComponent<LoopPilot>()) {
      nlohmann::ordered_json loop;
      // Goes through the reflected fields, so a field newly registered there appears in the dump
      // without a change here.
      for (const FieldInfo* f : bot->type()->AllFields()) loop[f->name] = f->get(*bot);
      out["loop"] = loop;
    }
  return out;
}

}  // namespace tz
