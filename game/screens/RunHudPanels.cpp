#include "game/screens/RunHudPanels.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/Modules.h"
#include "game/screens/ButtonItemBuy.h"
#include "game/screens/ObjectCalls.h"
#include "game/screens/PanelShowUseItem.h"

namespace tz {

namespace {

// Destroys its object when its timed call comes: the points pop-up's life time.
class PanelLifeTime : public Component {
  TZ_COMPONENT(PanelLifeTime)
 public:
  void DestroyNow() { world().Destroy(gameObject()); }
};

TZ_REFLECT(PanelLifeTime) { t.Method("DestroyNow", &PanelLifeTime::DestroyNow); }

// Where a timer panel of a slot sits in its container: even slots in the left column, odd in
// the right, a row of 60 units per two slots.
Vec3 SlotPosition(int slot) {
  int row = slot / 2;
  return {slot % 2 == 0 ? -490.0f : 250.0f, static_cast<float>(row) * 60.0f, 0.0f};
}

void SetChildImage(GameObject* panel, std::string_view child, Sprite* sprite, bool setSprite,
                   float fill) {
  GameObject* g = Modules::GetChildGameObject(panel, child);
  Image* img = g ? g->GetComponent<Image>() : nullptr;
  if (!img) return;
  if (setSprite) img->sprite = sprite;
  img->fillAmount = fill;
}

}  // namespace

RunHudPanels& RunHudPanels::Instance() {
  static RunHudPanels panels;
  return panels;
}

void RunHudPanels::ShowPowerUp(TypeItems kind, Sprite* icon) {
  GameObject* box = Modules::containMesItems;
  if (!box) return;
  Vec2 times = Modules::GetTimeItemUse(kind);
  std::vector<int> used;
  for (GameObject* g : box->children()) {
    if (g->destroyed()) continue;
    auto* panel = g->GetComponent<PanelShowUseItem>();
    if (!panel) continue;
    if (panel->codeItemNow == kind) {
      // Already showing: open again and restart with a fresh draw (the time left is lost).
      if (auto* anim = g->GetComponent<Animator>()) {
        anim->ResetTrigger("TriOpen");
        anim->ResetTrigger("TriClose");
        anim->SetTrigger("TriOpen");
      }
      panel->ResetTime(times);
      return;
    }
    used.push_back(panel->numberSlot);
  }
  // With item buttons owned the left column is theirs: panels take the odd slots only.
  bool buttons = Modules::totalHeadStart != 0 || Modules::totalScoreBooster != 0;
  int slot = buttons ? 1 : 0;
  if (!used.empty()) {
    std::sort(used.begin(), used.end());
    int last = used.back() + 2;
    for (int s = 0; s <= last; ++s) {
      if (buttons && s % 2 == 0) continue;
      if (!std::binary_search(used.begin(), used.end(), s)) {
        slot = s;
        break;
      }
    }
  }
  GameObject* tmpl =
      slot % 2 == 0 ? Modules::panelShowEatItemsLeft : Modules::panelShowEatItemsRight;
  if (!tmpl) {
    Log().warn("SetPanelShowItem: no timer panel template for slot {}", slot);
    return;
  }
  GameObject* copy = box->world().Clone(tmpl, box);
  copy->transform().setLocalPosition(SlotPosition(slot));
  auto* panel = copy->AddComponent<PanelShowUseItem>();
  panel->numberSlot = slot;
  panel->codeItemNow = kind;
  panel->timeUseItem = times;
  SetChildImage(copy, "Icon", icon, true, 1.0f);
  SetChildImage(copy, "RunTime", nullptr, false, 1.0f);
  if (GameObject* n = Modules::GetChildGameObject(copy, "Number"))
    if (Text* t = n->GetComponent<Text>())
      // The hero calls this before it takes the board in use off the count.
      t->text =
          kind == TypeItems::hoverboard ? std::to_string(Modules::totalSkis - 1) : std::string();
  copy->SetActive(true);
  if (auto* anim = copy->GetComponent<Animator>()) anim->SetTrigger("TriOpen");
}

bool RunHudPanels::HasPowerUpPanels() const { return Modules::containMesItems != nullptr; }

bool RunHudPanels::ShowsPowerUp(TypeItems kind) const {
  if (GameObject* box = Modules::containMesItems)
    for (GameObject* g : box->children())
      if (auto* panel = g->GetComponent<PanelShowUseItem>(); panel && panel->codeItemNow == kind)
        return true;
  return false;
}

bool RunHudPanels::EndPowerUp(TypeItems kind) {
  GameObject* box = Modules::containMesItems;
  if (!box) return false;
  bool ended = false;
  // Copy first: a panel may leave the container while it closes.
  std::vector<GameObject*> panels = box->children();
  for (GameObject* g : panels) {
    auto* panel = g->GetComponent<PanelShowUseItem>();
    if (!panel || panel->codeItemNow != kind) continue;
    panel->RemovePanel(true);
    ended = true;
  }
  return ended;
}

void RunHudPanels::ShowAddPoint(int points, Vec3 location, GameObject* parent, float seconds) {
  if (!Modules::panelEffectAddPoint || !parent) return;
  GameObject* copy = parent->world().Clone(Modules::panelEffectAddPoint, parent);
  copy->transform().setLocalPosition(location);
  if (GameObject* g = Modules::GetChildGameObject(copy, "TextXPoint"))
    if (Text* t = g->GetComponent<Text>()) t->text = "+" + std::to_string(points);
  copy->SetActive(true);
  copy->AddComponent<PanelLifeTime>()->Invoke("DestroyNow", seconds);
}

void RunHudPanels::SetHeadStartLock(bool locked) {
  GameObject* box = Modules::containButtonBuy;
  if (!box) return;
  for (GameObject* button : box->children()) {
    auto* item = button->GetComponent<ButtonItemBuy>();
    if (!item || item->codeItem != "headStart") continue;
    GameObject* lock = Modules::GetChildGameObject(button, "IconLock");
    if (!lock) continue;
    if (Image* img = lock->GetComponent<Image>()) img->setEnabled(locked);
    for (GameObject* ch : lock->children()) ch->SetActive(locked);
  }
}

}  // namespace tz
