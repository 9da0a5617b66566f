// A button widget: the pressed look while held, onClick when released over it.
#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiHandler.h"

namespace tz {

// Takes presses: the pressed look while held, onClick when released over it (a drag that a
// scroll view takes cancels the click).
class Button : public Component, public UiHandler {
  TZ_COMPONENT(Button)
 public:
  bool interactable = true;
  // Method called by a press: "Component.Method" on the target object (when empty: on this
  // object or the nearest parent that has that component), with onClickArgs; or empty.
  std::string onClick;
  GameObject* target = nullptr;
  Json onClickArgs = Json::array();
  // The look: the graphic tinted (this object's Image or Text when empty) and its tints.
  Graphic* targetGraphic = nullptr;
  Vec4 normalColor{1.0f};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Vec4 disabledColor{1.0f};

  // Runs onClick if the button is interactable and showing. True when a method ran.
  bool Click();
  bool pressed() const { return pressed_; }
  Graphic* graphic() const;

  bool TakesPress() const override { return true; }
  void OnPointerDown(const UiPointer&) override { pressed_ = true; }
  void OnPointerUp(const UiPointer&) override { pressed_ = false; }
  void OnPointerClick(const UiPointer&) override { Click(); }
  void UiLayout() override;

 private:
  bool pressed_ = false;
};

}  // namespace tz
