/*
 * Gives access to the anchored position, which is stored in the Transform's local x and y and not
 * in a field here. Moving the object through either one therefore has the same effect, and z is
 * left alone.
 */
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

}  // namespace tz
