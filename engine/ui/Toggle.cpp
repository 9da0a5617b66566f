/*
 * Holds an on/off state and copies it to the check mark in the layout hook, which the UI system
 * also runs in frames without pointer events while the toggle is enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace tz {

TZ_REFLECT(Toggle) {
  t.Field("isOn", &Toggle::isOn)
      .Field("interactable", &Toggle::interactable)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Field("target", &Toggle::target);
  t.Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  // Stored before the call, so the called method already reads the new state.
  isOn = on;
  CallByName(target ? target : gameObject(), onValueChanged, Json::array());
}

void Toggle::OnPointerClick(const UiPointer&) {
  if (interactable) SetIsOn(!isOn);
}

void Toggle::UiLayout() {
  if (graphic && graphic->activeSelf() != isOn) graphic->SetActive(isOn);
}

void Toggle::OnEnable() { UiSystem::Of(world()).AddStateWidget(this); }
void Toggle::OnDisable() { UiSystem::Of(world()).RemoveStateWidget(this); }

}  // namespace tz
