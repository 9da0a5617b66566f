// AutoScaleUILabel: widens a label's background to its text, whatever the language: every
// frame the background is widthStart + widthPerUnit per character wide (100 + 7 per character
// by default) and the text's rectangle keeps the margin it had against the background at start.
// Characters are what the player sees: code points, colour tags not counted.
// With `widthMax` above 0 the background grows no wider than that: a longer text (a rival's
// name from the score service, up to 64 bytes) is cut to the characters that width holds, the
// last of them an ellipsis (its tags dropped). Characters differ in width between scripts (a
// CJK one is about two Latin ones): a capped label's Text is authored with bestFit, which
// shrinks what is still too wide for its box in its font.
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
  float widthMax = 0.0f;  // 0: no limit
  RectTransform* background = nullptr;
  // The label's text, found on this object at start.
  Text* myText = nullptr;
  // Background width minus the text's width, measured at start.
  float deltaWidth = 0.0f;

  void Start() override;
  void Update() override { Fit(); }
  // Sizes the background to the text (and cuts a text that passes widthMax) now. Update does
  // it each frame; code that sets the text later in a frame (the rival marker's name, set in a
  // late update) calls FitLabel, so the frame drawn next never shows the text uncut.
  void Fit();
  // Fit() of the label's AutoScaleUILabel, if it has one.
  static void FitLabel(Text* label);

  // The characters the width counts in `text`.
  static size_t CountCharacters(const std::string& text, bool richText);
  // `text` cut to at most `characters` characters (the last one then an ellipsis) of its
  // plain form; unchanged when it has no more.
  static std::string CutToCharacters(const std::string& text, bool richText, size_t characters);
};

}  // namespace tz
