// Interactive widgets beyond the button: scroll views, sliders, toggles and text inputs, and
// the pointer-event interface the user-interface system calls them through.
#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace tz {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

// A scrolling view: dragging moves `content` inside `viewport` (this object when empty,
// which should carry a RectMask), with inertia after the finger lifts and an elastic pull
// back when the content is dragged past its ends.
class ScrollRect : public Component, public UiHandler {
  TZ_COMPONENT(ScrollRect)
 public:
  GameObject* content = nullptr;
  GameObject* viewport = nullptr;
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed kept after one second
  Vec2 velocity{0.0f};              // canvas units per second, not saved

  bool TakesDrag() const override { return true; }
  void OnBeginDrag(const UiPointer& p) override;
  void OnDrag(const UiPointer& p) override;
  void OnEndDrag(const UiPointer& p) override;
  void LateUpdate() override;
  bool dragging() const { return dragging_; }
  // 0 at the top (or left) end, 1 at the bottom (or right) end of the content.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float t);

 private:
  GameObject* View() const { return viewport ? viewport : gameObject(); }
  Vec2 Offset(Vec2 delta) const;  // move that brings the content back inside the view
  Vec2 ContentPosition() const;
  void SetContentPosition(Vec2 p);
  bool dragging_ = false;
  Vec2 pointerStart_{0.0f}, contentStart_{0.0f}, prevPosition_{0.0f};
};

class Slider : public Component, public UiHandler {
  TZ_COMPONENT(Slider)
 public:
  float value = 0.0f;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  GameObject* fillRect = nullptr;    // its right anchor follows the value
  GameObject* handleRect = nullptr;  // its anchors follow the value
  std::string onValueChanged;        // "Component.Method" on target (this object when empty)
  GameObject* target = nullptr;

  void SetValue(float v);  // clamps, rounds, and calls onValueChanged when it changes
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;

  bool TakesPress() const override { return true; }
  bool TakesDrag() const override { return true; }
  void OnPointerDown(const UiPointer& p) override;
  void OnDrag(const UiPointer& p) override;
  void UiLayout() override;

 private:
  void FromPointer(Vec2 canvasPoint);
  float Clean(float v) const;
};

class Toggle : public Component, public UiHandler {
  TZ_COMPONENT(Toggle)
 public:
  bool isOn = true;
  bool interactable = true;
  GameObject* graphic = nullptr;  // shown while on (a check mark)
  std::string onValueChanged;     // "Component.Method" on target (this object when empty)
  GameObject* target = nullptr;

  void SetIsOn(bool on);  // calls onValueChanged when it changes

  bool TakesPress() const override { return true; }
  void OnPointerClick(const UiPointer& p) override;
  void UiLayout() override;
};

// A one-line text input: a tap gives it the focus, typed characters are added (up to
// characterLimit code points; control characters are dropped), backspace removes the last
// character, Enter or a tap elsewhere ends the edit. The text shows in textComponent without
// rich-text tags, the placeholder while it is empty.
class InputField : public Component, public UiHandler {
  TZ_COMPONENT(InputField)
 public:
  std::string text;
  int characterLimit = 0;  // 0: no limit
  bool interactable = true;
  Text* textComponent = nullptr;
  GameObject* placeholder = nullptr;
  std::string onValueChanged;  // "Component.Method" on target (this object when empty)
  std::string onEndEdit;
  GameObject* target = nullptr;

  bool isFocused() const { return focused_; }
  void ActivateInputField();    // takes the focus
  void DeactivateInputField();  // ends the edit
  // Typed text and editing keys of one frame (the user-interface system passes them on).
  void Type(const std::string& utf8);
  void Backspace();
  void SetText(const std::string& t);  // clamps to the limit, calls onValueChanged

  bool TakesPress() const override { return true; }
  void OnPointerClick(const UiPointer& p) override;
  void OnDeselect() override;
  void UiLayout() override;

 private:
  bool focused_ = false;
};

void RegisterControlTypes();

}  // namespace tz
