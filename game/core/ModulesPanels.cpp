// The registry's in-run panel operations: the power-up timer panels and the points pop-up.
// The panel component belongs to the screens module; it is added and read here by name
// through the reflection tables, so this module depends on the engine only.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/Modules.h"

namespace tz {

namespace {

// Destroys its object when its timed call comes: the points pop-up's life time.
class PanelLifeTime : public Component {
  TZ_COMPONENT(PanelLifeTime)
 public:
  void DestroyNow() { world().Destroy(gameObject()); }
};

TZ_REFLECT(PanelLifeTime) { t.Method("DestroyNow", &PanelLifeTime::DestroyNow); }

const FieldInfo* PanelField(const Component& c, std::string_view name) {
  return c.type()->FindField(name);
}

int PanelInt(const Component& c, std::string_view name) {
  const FieldInfo* f = PanelField(c, name);
  Json j = f ? f->get(c) : Json();
  return j.is_number() ? j.get<int>() : 0;
}

void SetPanel(Component& c, std::string_view name, const Json& value) {
  if (const FieldInfo* f = PanelField(c, name); f && f->set) f->set(c, value);
}

Json PairJson(Vec2 v) { return Json::array({v.x, v.y}); }

void SetChildImage(GameObject* panel, std::string_view child, Sprite* sprite, bool setSprite,
                   float fill) {
  GameObject* g = Modules::GetChildGameObject(panel, child);
  Image* img = g ? g->GetComponent<Image>() : nullptr;
  if (!img) return;
  if (setSprite) img->sprite = sprite;
  img->fillAmount = fill;
}

}  // namespace

void Modules::SetPanelShowItem(TypeItems codeItem, Sprite* icon) {
  GameObject* box = containMesItems;
  if (!box) return;
  Vec2 times = GetTimeItemUse(codeItem);
  std::vector<int> used;
  for (GameObject* g : box->children()) {
    if (g->destroyed()) continue;
    Component* panel = g->GetComponentByName("PanelShowUseItem");
    if (!panel) continue;
    if (PanelInt(*panel, "codeItemNow") == static_cast<int>(codeItem)) {
      // Already showing: open again and restart with a fresh draw (the time left is lost).
      if (auto* anim = g->GetComponent<Animator>()) {
        anim->ResetTrigger("TriOpen");
        anim->ResetTrigger("TriClose");
        anim->SetTrigger("TriOpen");
      }
      if (const MethodInfo* m = panel->type()->FindMethod("ResetTime"))
        m->call(*panel, Json::array({PairJson(times)}));
      return;
    }
    used.push_back(PanelInt(*panel, "numberSlot"));
  }
  // With item buttons owned the left column is theirs: panels take the odd slots only.
  bool buttons = totalHeadStart != 0 || totalScoreBooster != 0;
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
  GameObject* tmpl = slot % 2 == 0 ? panelShowEatItemsLeft : panelShowEatItemsRight;
  if (!tmpl) {
    Log().warn("SetPanelShowItem: no timer panel template for slot {}", slot);
    return;
  }
  GameObject* copy = box->world().Clone(tmpl, box);
  int row = slot / 2;
  copy->transform().setLocalPosition(
      {slot % 2 == 0 ? -490.0f : 250.0f, static_cast<float>(row) * 60.0f, 0.0f});
  Component* panel = copy->AddComponentByName("PanelShowUseItem");
  if (panel) {
    SetPanel(*panel, "numberSlot", slot);
    SetPanel(*panel, "codeItemNow", static_cast<int>(codeItem));
    SetPanel(*panel, "timeUseItem", PairJson(times));
  }
  SetChildImage(copy, "Icon", icon, true, 1.0f);
  SetChildImage(copy, "RunTime", nullptr, false, 1.0f);
  if (GameObject* n = GetChildGameObject(copy, "Number"))
    if (Text* t = n->GetComponent<Text>())
      // The hero calls this before it takes the board in use off the count.
      t->text = codeItem == TypeItems::hoverboard ? std::to_string(totalSkis - 1) : std::string();
  copy->SetActive(true);
  if (auto* anim = copy->GetComponent<Animator>()) anim->SetTrigger("TriOpen");
}

void Modules::ShowPanelEffectAddPoint(int pointAdd, Vec3 location, GameObject* parent,
                                      float timeDestroy) {
  if (!panelEffectAddPoint || !parent) return;
  GameObject* copy = parent->world().Clone(panelEffectAddPoint, parent);
  copy->transform().setLocalPosition(location);
  if (GameObject* g = GetChildGameObject(copy, "TextXPoint"))
    if (Text* t = g->GetComponent<Text>()) t->text = "+" + std::to_string(pointAdd);
  copy->SetActive(true);
  copy->AddComponent<PanelLifeTime>()->Invoke("DestroyNow", timeDestroy);
}

}  // namespace tz
