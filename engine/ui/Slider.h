// A slider: its value follows the pointer along it, the fill and the handle follow the value,
// and onValueChanged is called when it changes.
#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/UiHandler.h"

namespace tz {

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

}  // namespace tz
