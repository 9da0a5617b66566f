/*
 * Lays children out in a row or column and sizes the group to fit. ContentLength and Arrange share
 * the same filter and the same measure, so the fitted size matches the placed children. Lengths
 * are computed afresh from the children on each call.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace tz {

namespace {

// A disabled LayoutElement counts as absent, so its ignoreLayout has no effect.
bool InLayout(const GameObject* c) {
  if (!c->activeSelf()) return false;
  auto* le = c->GetComponent<LayoutElement>();
  return !(le && le->enabled() && le->ignoreLayout);
}

// The first source that applies wins: a non-negative preferred size, then the content of a nested
// fitting group with the same direction, then sizeDelta. Measuring the nested group directly gives
// its length even before it has been arranged.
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
  // Children of 40 and 60 with spacing 10 and padding of 5 at each end give 120.
  if (n > 1) len += spacing * static_cast<float>(n - 1);
  return len;
}

void LayoutGroup::Arrange() {
  bool v = vertical();
  float pos = v ? padding.z : padding.x;
  for (GameObject* c : gameObject()->children()) {
    if (!InLayout(c)) continue;
    auto* rt = c->GetComponent<RectTransform>();
    // Added before measuring, so such a child takes the default sizeDelta of 100 instead of a
    // length of 0.
    if (!rt) rt = c->AddComponent<RectTransform>();
    float len = PreferredLength(c, v);
    float z = c->transform().localPosition().z;
    Vec2 at;
    if (v) {
      if (childForceExpand) {
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        // The anchors already span the width, so sizeDelta only takes the padding off. Left 20 and
        // right 10 give -30 and a shift of 5, which puts the edges at those margins.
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
      // sizeDelta equals the full length only if the group's own anchors coincide on this axis.
      if (v)
        own->sizeDelta.y = ContentLength();
      else
        own->sizeDelta.x = ContentLength();
    }
}

}  // namespace tz
