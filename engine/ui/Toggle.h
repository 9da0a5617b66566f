// An on/off switch: a tap flips isOn, the check mark shows while on, onValueChanged is called
// when it changes.
#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/UiHandler.h"

namespace tz {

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
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tz
