/*
 * Edits one line of text while the field holds the UiSystem focus. Type and Backspace both go
 * through SetText, which cleans the string, stores it and reports a change by name. The text shown
 * is rebuilt from the stored text at each UiLayout, so the caret never becomes part of the value.
 * The focused_ flag mirrors the system's focus and is corrected there when the two disagree.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/text/TextShaper.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace tz {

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

// Clearing the flag before the call means one edit reports its end once, even if the handler
// deactivates the field again.
void InputField::OnDeselect() {
  if (!focused_) return;
  focused_ = false;
  CallByName(target ? target : gameObject(), onEndEdit, Json::array());
}

void InputField::OnPointerClick(const UiPointer&) { ActivateInputField(); }

void InputField::SetText(const std::string& t) {
  std::string clean;
  size_t count = 0;
  // Dropped control characters don't count towards the limit: with a limit of 3, "ab", a newline
  // and "cd" become "abc".
  for (const CodePoint& cp : DecodeUtf8(t)) {
    if (cp.value < 0x20 || cp.value == 0x7f || (cp.value >= 0x80 && cp.value < 0xa0)) continue;
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    AppendUtf8(clean, cp.value);
    ++count;
  }
  // Typing into a full field ends here, with no onValueChanged.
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
  // Cuts at the byte offset where the last code point starts, so a multi-byte character goes
  // whole; a letter with a separate combining accent takes two presses.
  SetText(text.substr(0, cps.back().offset));
}

void InputField::UiLayout() {
  // Focus lost without OnDeselect is dropped here, and onEndEdit is not called.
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

void InputField::OnEnable() { UiSystem::Of(world()).AddStateWidget(this); }
void InputField::OnDisable() { UiSystem::Of(world()).RemoveStateWidget(this); }

}  // namespace tz
