#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiSystem.h"

namespace tz {

TZ_REFLECT(RectTransform) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}
TZ_REFLECT(Canvas) {
  t.Field("sortingOrder", &Canvas::sortingOrder)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}
TZ_REFLECT(CanvasGroup) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
TZ_REFLECT(RectMask) {}
TZ_REFLECT(LayoutElement) {
  t.Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("ignoreLayout", &LayoutElement::ignoreLayout);
}
TZ_REFLECT(VerticalLayoutGroup) {
  t.Field("spacing", static_cast<float VerticalLayoutGroup::*>(&VerticalLayoutGroup::spacing))
      .Field("padding", static_cast<Vec4 VerticalLayoutGroup::*>(&VerticalLayoutGroup::padding))
      .Field("childForceExpand",
             static_cast<bool VerticalLayoutGroup::*>(&VerticalLayoutGroup::childForceExpand))
      .Field("fitContent",
             static_cast<bool VerticalLayoutGroup::*>(&VerticalLayoutGroup::fitContent));
}
TZ_REFLECT(HorizontalLayoutGroup) {
  t.Field("spacing", static_cast<float HorizontalLayoutGroup::*>(&HorizontalLayoutGroup::spacing))
      .Field("padding", static_cast<Vec4 HorizontalLayoutGroup::*>(&HorizontalLayoutGroup::padding))
      .Field("childForceExpand",
             static_cast<bool HorizontalLayoutGroup::*>(&HorizontalLayoutGroup::childForceExpand))
      .Field("fitContent",
             static_cast<bool HorizontalLayoutGroup::*>(&HorizontalLayoutGroup::fitContent));
}

Vec2 RectTransform::anchoredPosition() const {
  Vec3 p = gameObject()->transform().localPosition();
  return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  Transform& t = gameObject()->transform();
  t.setLocalPosition({p.x, p.y, t.localPosition().z});
}

void RectTransform::Stretch() {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  sizeDelta = Vec2(0.0f);
  setAnchoredPosition(Vec2(0.0f));
}

void Canvas::OnEnable() { UiSystem::Of(world()).AddCanvas(this); }
void Canvas::OnDisable() { UiSystem::Of(world()).RemoveCanvas(this); }

float Canvas::ScaleFor(Vec2 screen) const {
  Vec2 ref = glm::max(referenceResolution, Vec2(1.0f));
  Vec2 s = glm::max(screen, Vec2(1.0f)) / ref;
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp(std::log(s.x) * (1 - m) + std::log(s.y) * m);
}

// ---- layout groups --------------------------------------------------------------------

namespace {

bool InLayout(const GameObject* c) {
  if (!c->activeSelf()) return false;
  auto* le = c->GetComponent<LayoutElement>();
  return !(le && le->enabled() && le->ignoreLayout);
}

float PreferredLength(GameObject* c, bool vertical) {
  if (auto* le = c->GetComponent<LayoutElement>(); le && le->enabled()) {
    float v = vertical ? le->preferredHeight : le->preferredWidth;
    if (v >= 0) return v;
  }
  if (auto* g = c->GetComponent<LayoutGroup>();
      g && g->enabled() && g->fitContent && g->vertical() == vertical)
    return g->ContentLength();
  auto* rt = c->GetComponent<RectTransform>();
  return rt ? (vertical ? rt->sizeDelta.y : rt->sizeDelta.x) : 0.0f;
}

}  // namespace

float LayoutGroup::ContentLength() const {
  float len = vertical() ? padding.z + padding.w : padding.x + padding.y;
  int n = 0;
  for (GameObject* c : gameObject()->children())
    if (InLayout(c)) {
      len += PreferredLength(c, vertical());
      ++n;
    }
  if (n > 1) len += spacing * static_cast<float>(n - 1);
  return len;
}

void LayoutGroup::Arrange() {
  bool v = vertical();
  float pos = v ? padding.z : padding.x;
  for (GameObject* c : gameObject()->children()) {
    if (!InLayout(c)) continue;
    auto* rt = c->GetComponent<RectTransform>();
    if (!rt) rt = c->AddComponent<RectTransform>();
    float len = PreferredLength(c, v);
    float z = c->transform().localPosition().z;
    Vec2 at;
    if (v) {
      if (childForceExpand) {
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->sizeDelta = {-(padding.x + padding.y), len};
        at = {(padding.x - padding.y) * 0.5f, -pos};
      } else {
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->sizeDelta.y = len;
        at = {padding.x, -pos};
      }
    } else {
      if (childForceExpand) {
        rt->anchorMin = {0, 0};
        rt->anchorMax = {0, 1};
        rt->pivot = {0, 0.5f};
        rt->sizeDelta = {len, -(padding.z + padding.w)};
        at = {pos, (padding.w - padding.z) * 0.5f};
      } else {
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->sizeDelta.x = len;
        at = {pos, -padding.z};
      }
    }
    c->transform().setLocalPosition({at.x, at.y, z});
    pos += len + spacing;
  }
  if (fitContent)
    if (auto* own = gameObject()->GetComponent<RectTransform>()) {
      if (v)
        own->sizeDelta.y = ContentLength();
      else
        own->sizeDelta.x = ContentLength();
    }
}

}  // namespace tz
