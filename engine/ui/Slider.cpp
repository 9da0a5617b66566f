/*
 * Converts a pointer position or a given number into a value within the range, and that value into
 * anchors for the fill and the handle. Pointer input ends in SetValue, so a touch is clamped,
 * rounded and reported like any other change, while the layout hook only reads the value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/text/TextShaper.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace tz {

TZ_REFLECT(Slider) {
  t.Field("value", &Slider::value)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("interactable", &Slider::interactable)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("target", &Slider::target);
  t.Method("SetValue", &Slider::SetValue);
}

float Slider::Clean(float v) const {
  // The ends may come in either order: with minValue 10 and maxValue 0 the clamp still runs from 0
  // to 10.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::nearbyint(v);
  return v;
}

float Slider::normalizedValue() const {
  // Equal ends give 0 instead of a division by zero. A reversed range works too: 7.5 between 10
  // and 0 is -2.5 / -10 = 0.25.
  return maxValue == minValue ? 0.0f
                              : std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float v) { value = Clean(v); }

void Slider::SetValue(float v) {
  float nv = Clean(v);
  if (nv == value) return;
  value = nv;
  CallByName(target ? target : gameObject(), onValueChanged, Json::array());
}

void Slider::FromPointer(Vec2 p) {
  if (!interactable) return;
  const UiNode* n = UiSystem::Of(world()).NodeOf(gameObject());
  UiAffine inv;
  if (!n || !n->toCanvas.Invert(inv)) return;
  // Measured in the slider's own space, so a turned or scaled slider still reads along its own x
  // axis.
  Vec2 l = inv.Apply(p);
  float w = n->rectMax.x - n->rectMin.x;
  if (w <= 0) return;
  float t = std::clamp((l.x - n->rectMin.x) / w, 0.0f, 1.0f);
  SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(const UiPointer& p) { FromPointer(p.position); }
void Slider::OnDrag(const UiPointer& p) { FromPointer(p.position); }

void Slider::UiLayout() {
  float t = normalizedValue();
  if (fillRect)
    if (auto* rt = fillRect->GetComponent<RectTransform>()) {
      rt->anchorMin.x = 0;
      rt->anchorMax.x = t;
    }
  if (handleRect)
    if (auto* rt = handleRect->GetComponent<RectTransform>()) rt->anchorMin.x = rt->anchorMax.x = t;
}

}  // namespace tz
