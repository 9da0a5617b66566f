#include "game/screens/ScreenButtons.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace tz {

namespace {

bool HandlerIs(const Button* b, const std::string& name) {
  const std::string& h = b->onClick;
  if (h.empty()) return false;
  if (h == name) return true;
  size_t dot = h.find('.');
  return dot != std::string::npos && h.compare(dot + 1, std::string::npos, name) == 0;
}

// The object that takes a press landing on `hit`: the nearest one upwards with a handler.
GameObject* PressTaker(GameObject* hit) {
  for (GameObject* g = hit; g; g = g->parent())
    for (auto& c : g->components()) {
      if (c->destroyed() || !c->enabled()) continue;
      if (auto* h = dynamic_cast<UiHandler*>(c.get()); h && h->TakesPress()) return g;
    }
  return nullptr;
}

}  // namespace

std::vector<Button*> ScreenButtons::Find(World& world, const std::string& name) {
  // In tree order, as a walk of the scene would meet them (the first reachable one is pressed).
  std::vector<Button*> out;
  for (Button* b : world.InstancesInTreeOrder<Button>())
    if (b->gameObject()->name() == name || HandlerIs(b, name)) out.push_back(b);
  return out;
}

namespace {

// What a finger would find there without a layout: a shown button that takes presses.
bool CouldTakePress(Button* b) {
  return b->interactable && b->enabled() && b->gameObject()->activeInHierarchy();
}

// True when a finger on the button's centre reaches it in the layout `ui` holds now.
bool ReachableInLayout(const UiSystem& ui, Button* b) {
  GameObject* g = b->gameObject();
  const UiNode* n = ui.NodeOf(g);
  if (!n || !n->interactable || !n->blocksRaycasts) return false;
  Vec4 box = n->Bounds();
  Vec2 centre{(box.x + box.z) * 0.5f, (box.y + box.w) * 0.5f};
  return PressTaker(ui.Raycast(centre)) == g;
}

}  // namespace

bool ScreenButtons::Reachable(World& world, Button* b) {
  if (!CouldTakePress(b)) return false;
  UiSystem& ui = UiSystem::Of(world);
  ui.Layout();
  return ReachableInLayout(ui, b);
}

bool ScreenButtons::Press(World& world, const std::string& name) {
  // One layout for every button of the name: nothing moves between the checks, only the
  // click at the end may change the screen.
  bool laidOut = false;
  for (Button* b : Find(world, name)) {
    if (!CouldTakePress(b)) continue;
    UiSystem& ui = UiSystem::Of(world);
    if (!laidOut) ui.Layout();
    laidOut = true;
    if (ReachableInLayout(ui, b)) return b->Click();
  }
  return false;
}

}  // namespace tz
