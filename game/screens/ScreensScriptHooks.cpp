/*
 * Reports head-up display and page state to ScriptHooks, and turns script addresses into live
 * components. RegisterScreensScriptHooks hands over the section writers and the route finders,
 * which ScriptHooks then calls back with the World. The panel and button code reads its containers
 * from Modules, for dumps and lookups alike, and skips children already marked destroyed. Nothing
 * is cached here, so each call sees the children as they are at that moment.
 */
#include "game/screens/ScreensScriptHooks.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ScriptHooks.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameEnums.h"
#include "game/core/Modules.h"
#include "game/screens/ButtonItemBuy.h"
#include "game/screens/MessagePauseGame.h"
#include "game/screens/PanelShowUseItem.h"
#include "game/screens/ScreenDump.h"
#include "game/screens/UpdateCountTime.h"

namespace tz {

using Line = ScriptHooks::Line;

namespace {

// A null object, a missing child and a child without a Text all give an empty string, so callers
// need no checks of their own. The dump therefore can't tell a missing label from an empty one.
std::string ChildText(GameObject* g, std::string_view name) {
  GameObject* c = g ? g->FindChild(name) : nullptr;
  Text* t = c ? c->GetComponent<Text>() : nullptr;
  return t ? t->text : std::string();
}

// Each timer panel by slot, placed in its container's frame.
void WritePanels(World&, Line& line) {
  // Starts as an array so that a missing container still writes "panels": [] and not null.
  Line panels = Line::array();
  if (GameObject* box = Modules::containMesItems) {
    std::vector<PanelShowUseItem*> list;
    for (GameObject* g : box->children())
      if (auto* p = g->GetComponent<PanelShowUseItem>(); p && !g->destroyed()) list.push_back(p);
    // Child order need not follow the slots, so panels are sorted by slot: children with slots 2,
    // 0, 1 are written as 0, 1, 2.
    std::sort(list.begin(), list.end(),
              [](auto* a, auto* b) { return a->numberSlot < b->numberSlot; });
    for (PanelShowUseItem* p : list) {
      Line e;
      // The dump gives the kind as its enum number, while the script's panel route takes the
      // member's name.
      e["kind"] = static_cast<int>(p->codeItemNow);
      e["slot"] = p->numberSlot;
      e["totalTime"] = p->totalTime;
      e["runTimeCool"] = p->runTimeCool;
      e["closing"] = p->closing();
      // A panel without a progress picture reads as full (1).
      e["fill"] = p->imgProgressBar ? p->imgProgressBar->fillAmount : 1.0f;
      e["number"] = ChildText(p->gameObject(), "Number");
      GameObject* icon = p->gameObject()->FindChild("Icon");
      Image* img = icon ? icon->GetComponent<Image>() : nullptr;
      e["icon"] = img && img->sprite ? img->sprite->name : std::string();
      ScriptHooks::Place(e, p->transform().localPosition());
      panels.push_back(e);
    }
  }
  line["panels"] = panels;
}

// The item buttons in their container's order and frame.
void WriteButtons(World&, Line& line) {
  Line buttons = Line::array();
  if (GameObject* box = Modules::containButtonBuy)
    for (GameObject* g : box->children())
      if (auto* b = g->GetComponent<ButtonItemBuy>(); b && !g->destroyed()) {
        Line e;
        e["codeItem"] = b->codeItem;
        e["number"] = ChildText(g, "Number");
        auto* a = g->GetComponent<Animator>();
        // A button without an Animator gives an empty state, so the key is present on every entry.
        e["state"] = a ? a->currentState() : std::string();
        ScriptHooks::Place(e, g->transform().localPosition());
        buttons.push_back(e);
      }
  line["buttons"] = buttons;
}

// The clock's scale and, with a pause dialog, whether it and its count show.
void WritePause(World& w, Line& line) {
  Line pause;
  // The time scale is written in every case; "shown", "countShown" and "count" exist only while
  // there is a pause dialog, so a reader must expect them to be absent.
  pause["timeScale"] = w.clock().timeScale;
  std::vector<MessagePauseGame*> dialogs = w.InstancesInTreeOrder<MessagePauseGame>();
  if (!dialogs.empty()) {
    MessagePauseGame* d = dialogs.front();
    pause["shown"] = d->gameObject()->activeInHierarchy();
    pause["countShown"] = d->countTimeResume && d->countTimeResume->activeInHierarchy();
    // Stays empty when no active count has a text. With several active counts, the last in tree
    // order wins.
    std::string shown;
    for (UpdateCountTime* u : w.InstancesInTreeOrder<UpdateCountTime>())
      if (u->gameObject()->activeInHierarchy() && u->myText) shown = u->myText->text;
    pause["count"] = shown;
  }
  line["pause"] = pause;
}

// panel.KIND (a power-up's timer panel) and button.CODE (an item button) that are showing.
Component* FindPanelOrButton(bool panel, std::string_view kind, std::string* why) {
  // The flag picks both the container to search and the kind of component to accept; the children
  // of the other container are not looked at.
  GameObject* box = panel ? Modules::containMesItems : Modules::containButtonBuy;
  // Used for panels only; buttons are matched by their codeItem text, so any button code is
  // accepted here and an unknown one fails as not showing.
  int code = -1;
  // The enum's name is put in front so that a script writes only the member name. An unknown kind
  // is refused before the search, with its own message.
  if (panel && !ParseEnumMember("TypeItems." + std::string(kind), code)) {
    *why = "no power-up kind '" + std::string(kind) + "'";
    return nullptr;
  }
  Component* target = nullptr;
  if (box)
    for (GameObject* g : box->children()) {
      // A destroyed child can still be in the list, and a call must not reach it.
      if (g->destroyed()) continue;
      // The loop doesn't stop at a match: with two panels of one kind, the later child is
      // returned.
      if (auto* p = g->GetComponent<PanelShowUseItem>();
          panel && p && static_cast<int>(p->codeItemNow) == code)
        target = p;
      if (auto* b = g->GetComponent<ButtonItemBuy>(); !panel && b && b->codeItem == kind)
        target = b;
    }
  // Both failures return null and write the reason through `why`, which must point to a string.
  if (!target)
    *why = "no " + std::string(panel ? "panel" : "button") + " '" + std::string(kind) + "' showing";
  return target;
}

}  // namespace

void RegisterScreensScriptHooks() {
  ScriptHooks::AddSection(ScriptHooks::kPanels, "panels", WritePanels);
  ScriptHooks::AddSection(ScriptHooks::kButtons, "buttons", WriteButtons);
  ScriptHooks::AddSection(ScriptHooks::kPause, "pause", WritePause);
  // The main page's screens: the page that shows and the open dialogs ("page", "layer",
  // "dialogs", "loop" at the top of the line).
  ScriptHooks::AddSection(ScriptHooks::kScreens, "screens", [](World& w, Line& line) {
    if (Line screens = DumpScreens(w); screens.is_object()) line.update(screens);
  });
  // Takes no key and leaves the reason string untouched when there is no dialog; the two routes
  // below need their key to choose a child.
  ScriptHooks::AddRoute("pause", false, [](World& w, std::string_view, std::string*) -> Component* {
    std::vector<MessagePauseGame*> all = w.InstancesInTreeOrder<MessagePauseGame>();
    return all.empty() ? nullptr : all.front();
  });
  ScriptHooks::AddRoute("panel", true, [](World&, std::string_view key, std::string* why) {
    return FindPanelOrButton(true, key, why);
  });
  ScriptHooks::AddRoute("button", true, [](World&, std::string_view key, std::string* why) {
    return FindPanelOrButton(false, key, why);
  });
}

}  // namespace tz
