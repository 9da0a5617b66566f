#include "engine/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "engine/text/TextShaper.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace tz {

TZ_REFLECT(ScrollRect) {
  t.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate);
}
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
TZ_REFLECT(Toggle) {
  t.Field("isOn", &Toggle::isOn)
      .Field("interactable", &Toggle::interactable)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Field("target", &Toggle::target);
  t.Method("SetIsOn", &Toggle::SetIsOn);
}
TZ_REFLECT(InputField) {
  t.Field("text", &InputField::text)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("interactable", &InputField::interactable)
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Field("target", &InputField::target);
  t.Method("ActivateInputField", &InputField::ActivateInputField)
      .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

void RegisterControlTypes() {
  ScrollRect::StaticType();
  Slider::StaticType();
  Toggle::StaticType();
  InputField::StaticType();
}

// ---- ScrollRect -----------------------------------------------------------------------

namespace {

float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

}  // namespace

Vec2 ScrollRect::ContentPosition() const {
  if (!content) return Vec2(0.0f);
  Vec3 p = content->transform().localPosition();
  return {p.x, p.y};
}

void ScrollRect::SetContentPosition(Vec2 p) {
  if (!content) return;
  Vec2 cur = ContentPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  float z = content->transform().localPosition().z;
  content->transform().setLocalPosition({p.x, p.y, z});
}

Vec2 ScrollRect::Offset(Vec2 delta) const {
  UiSystem& ui = UiSystem::Of(world());
  const UiNode* view = ui.NodeOf(View());
  const UiNode* cn = content ? ui.NodeOf(content) : nullptr;
  if (!view || !cn) return Vec2(0.0f);
  Vec4 vb = view->Bounds(), cb = cn->Bounds();
  // The content has moved since the layout pass; its box moves with it.
  Vec2 moved = ContentPosition() - cn->positionAtLayout + delta;
  Vec2 cmin = Vec2(cb.x, cb.y) + moved, cmax = Vec2(cb.z, cb.w) + moved;
  Vec2 vmin{vb.x, vb.y}, vmax{vb.z, vb.w};
  Vec2 pivot{0.5f, 1.0f};
  if (auto* rt = content->GetComponent<RectTransform>()) pivot = rt->pivot;
  Vec2 off{0.0f};
  for (int a = 0; a < 2; ++a) {
    if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
    float cs = cmax[a] - cmin[a], vs = vmax[a] - vmin[a];
    if (cs < vs) {  // content shorter than the view: it rests at its pivot's side
      float extra = vs - cs;
      cmin[a] -= extra * pivot[a];
      cmax[a] += extra * (1 - pivot[a]);
    }
    float maxOff = vmax[a] - cmax[a], minOff = vmin[a] - cmin[a];
    if (minOff < -0.001f)
      off[a] = minOff;
    else if (maxOff > 0.001f)
      off[a] = maxOff;
  }
  return off;
}

void ScrollRect::OnBeginDrag(const UiPointer& p) {
  dragging_ = true;
  velocity = Vec2(0.0f);
  pointerStart_ = p.pressPosition;  // the content keeps up with the finger from the press on
  contentStart_ = ContentPosition();
  prevPosition_ = contentStart_;
}

void ScrollRect::OnDrag(const UiPointer& p) {
  if (!dragging_) return;
  Vec2 pos = contentStart_ + (p.position - pointerStart_);
  Vec2 off = Offset(pos - ContentPosition());
  pos += off;
  if (movementType == MovementType::Elastic) {
    const UiNode* view = UiSystem::Of(world()).NodeOf(View());
    Vec4 vb = view ? view->Bounds() : Vec4(0.0f);
    Vec2 vs{vb.z - vb.x, vb.w - vb.y};
    for (int a = 0; a < 2; ++a)
      if (off[a] != 0) pos[a] -= RubberDelta(off[a], vs[a]);
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(const UiPointer&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = world().clock().unscaledDeltaTime();
  if (dt <= 0) return;
  Vec2 pos = ContentPosition();
  Vec2 off = Offset(Vec2(0.0f));
  if (!dragging_ && (off != Vec2(0.0f) || velocity != Vec2(0.0f))) {
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && off[a] != 0) {
        float v = velocity[a];
        pos[a] = SmoothDamp(pos[a], pos[a] + off[a], v, elasticity, dt);
        velocity[a] = std::fabs(v) < 1 ? 0 : v;
      } else if (inertia) {
        velocity[a] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
        pos[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      SetContentPosition(pos);
      pos += Offset(Vec2(0.0f));
    }
    SetContentPosition(pos);
  }
  if (dragging_ && inertia) {
    Vec2 now = (ContentPosition() - prevPosition_) / dt;
    velocity = glm::mix(velocity, now, std::min(1.0f, dt * 10));
  }
  prevPosition_ = ContentPosition();
}

float ScrollRect::verticalNormalizedPosition() const {
  UiSystem& ui = UiSystem::Of(world());
  const UiNode* view = ui.NodeOf(View());
  const UiNode* cn = content ? ui.NodeOf(content) : nullptr;
  if (!view || !cn) return 0;
  Vec4 vb = view->Bounds(), cb = cn->Bounds();
  float moved = ContentPosition().y - cn->positionAtLayout.y;
  float range = (cb.w - cb.y) - (vb.w - vb.y);
  if (range <= 0) return 0;
  return std::clamp((vb.w - (cb.w + moved)) / -range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
  UiSystem& ui = UiSystem::Of(world());
  const UiNode* view = ui.NodeOf(View());
  const UiNode* cn = content ? ui.NodeOf(content) : nullptr;
  if (!view || !cn) return;
  Vec4 vb = view->Bounds(), cb = cn->Bounds();
  float range = std::max(0.0f, (cb.w - cb.y) - (vb.w - vb.y));
  float topNow = cb.w + ContentPosition().y - cn->positionAtLayout.y;
  float want = vb.w + std::clamp(t, 0.0f, 1.0f) * range;
  Vec2 p = ContentPosition();
  p.y += want - topNow;
  bool v = vertical;
  vertical = true;
  SetContentPosition(p);
  vertical = v;
  velocity = Vec2(0.0f);
}

// ---- Slider ---------------------------------------------------------------------------

float Slider::Clean(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::nearbyint(v);
  return v;
}

float Slider::normalizedValue() const {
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

// ---- Toggle ---------------------------------------------------------------------------

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  CallByName(target ? target : gameObject(), onValueChanged, Json::array());
}

void Toggle::OnPointerClick(const UiPointer&) {
  if (interactable) SetIsOn(!isOn);
}

void Toggle::UiLayout() {
  if (graphic && graphic->activeSelf() != isOn) graphic->SetActive(isOn);
}

// ---- InputField -----------------------------------------------------------------------

void InputField::ActivateInputField() {
  if (!interactable) return;
  UiSystem::Of(world()).SetFocus(this);
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (UiSystem::Of(world()).focused() == this)
    UiSystem::Of(world()).SetFocus(nullptr);
  else
    OnDeselect();
}

void InputField::OnDeselect() {
  if (!focused_) return;
  focused_ = false;
  CallByName(target ? target : gameObject(), onEndEdit, Json::array());
}

void InputField::OnPointerClick(const UiPointer&) { ActivateInputField(); }

void InputField::SetText(const std::string& t) {
  std::string clean;
  size_t count = 0;
  for (const CodePoint& cp : DecodeUtf8(t)) {
    if (cp.value < 0x20 || cp.value == 0x7f || (cp.value >= 0x80 && cp.value < 0xa0)) continue;
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    AppendUtf8(clean, cp.value);
    ++count;
  }
  if (clean == text) return;
  text = std::move(clean);
  CallByName(target ? target : gameObject(), onValueChanged, Json::array());
}

void InputField::Type(const std::string& utf8) {
  if (focused_ && interactable) SetText(text + utf8);
}

void InputField::Backspace() {
  if (!focused_ || !interactable || text.empty()) return;
  std::vector<CodePoint> cps = DecodeUtf8(text);
  SetText(text.substr(0, cps.back().offset));
}

void InputField::UiLayout() {
  if (focused_ && UiSystem::Of(world()).focused() != this) focused_ = false;
  if (textComponent) {
    textComponent->richText = false;  // typed text is shown as typed, tags and all
    bool caret = focused_ && std::fmod(world().clock().unscaledTime(), 1.0f) < 0.5f;
    textComponent->text = caret ? text + "|" : text;
  }
  if (placeholder) {
    bool show = text.empty() && !focused_;
    if (placeholder->activeSelf() != show) placeholder->SetActive(show);
  }
}

}  // namespace tz
