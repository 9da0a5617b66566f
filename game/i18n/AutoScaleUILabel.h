// AutoScaleUILabel: widens a label's background to its text, whatever the language: every
// frame the background is widthStart + widthPerUnit per character wide (100 + 7 per character
// by default) and the text's rectangle keeps the margin it had against the background at start.
// Characters are what the player sees: code points, colour tags not counted.
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace tz {

class AutoScaleUILabel : public Component {
  TZ_COMPONENT(AutoScaleUILabel)
 public:
  float widthStart = 100.0f;
  float widthPerUnit = 7.0f;
  RectTransform* background = nullptr;
  // The label's text, found on this object at start.
  Text* myText = nullptr;
  // Background width minus the text's width, measured at start.
  float deltaWidth = 0.0f;

  void Start() override;
  void Update() override;

  // The characters the width counts in `text`.
  static size_t CountCharacters(const std::string& text, bool richText);
};

}  // namespace tz
