// A one-line text input: a tap gives it the focus, typed characters are added (up to
// characterLimit code points; control characters are dropped), backspace removes the last
// character, Enter or a tap elsewhere ends the edit. The text shows in textComponent without
// rich-text tags, the placeholder while it is empty.
#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHandler.h"

namespace tz {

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
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool focused_ = false;
};

}  // namespace tz
