/*
 * Sizes a label's background from a count of its code points rather than from measured glyphs.
 * Start finds the Text and records the margin between background and text; Fit needs both, and
 * does nothing while background or myText is null. When the cap is passed, Fit also rewrites the
 * label's own text.
 */
#include "game/i18n/AutoScaleUILabel.h"

#include <algorithm>
#include <vector>

#include "engine/text/RichText.h"
#include "engine/text/TextShaper.h"

namespace tz {

TZ_REFLECT(AutoScaleUILabel) {
  t.Field("widthStart", &AutoScaleUILabel::widthStart)
      .Field("widthPerUnit", &AutoScaleUILabel::widthPerUnit)
      .Field("widthMax", &AutoScaleUILabel::widthMax)
      .Field("background", &AutoScaleUILabel::background)
      .Field("deltaWidth", &AutoScaleUILabel::deltaWidth);
}

namespace {
RectTransform* TextRect(const Text* text) {
  return text ? text->gameObject()->GetComponent<RectTransform>() : nullptr;
}
}  // namespace

size_t AutoScaleUILabel::CountCharacters(const std::string& text, bool richText) {
  return DecodeUtf8(richText ? ParseRichText(text).plain : text).size();
}

std::string AutoScaleUILabel::CutToCharacters(const std::string& text, bool richText,
                                              size_t characters) {
  std::string plain = richText ? ParseRichText(text).plain : text;
  std::vector<CodePoint> cps = DecodeUtf8(plain);
  if (cps.size() <= characters) return text;
  // Zero is handled apart because characters - 1 below would wrap around and index far outside
  // cps.
  if (characters == 0) return {};
  // Up to the start of the last character kept, then the ellipsis in its place.
  return plain.substr(0, cps[characters - 1].offset) + "\u2026";
}

void AutoScaleUILabel::Start() {
  myText = gameObject()->GetComponent<Text>();
  RectTransform* rect = TextRect(myText);
  if (background && rect) deltaWidth = background->sizeDelta.x - rect->sizeDelta.x;
}

void AutoScaleUILabel::FitLabel(Text* label) {
  if (!label) return;
  // The myText comparison skips a component whose Start has not yet found its label.
  if (auto* fit = label->gameObject()->GetComponent<AutoScaleUILabel>())
    if (fit->myText == label) fit->Fit();
}

void AutoScaleUILabel::Fit() {
  if (!background || !myText) return;
  size_t count = CountCharacters(myText->text, myText->richText);
  float width = widthStart + static_cast<float>(count) * widthPerUnit;
  if (widthMax > 0.0f && width > widthMax) {
    // As many characters as the cap holds; the cut text is counted again on later frames and
    // stays as it is.
    float room = std::max(0.0f, widthMax - widthStart);
    // With widthStart 100, widthPerUnit 7 and widthMax 170, room is 70 and fit is 10: a
    // 12-character text keeps 9 characters plus the ellipsis. A widthPerUnit of zero or less cuts
    // nothing.
    size_t fit = widthPerUnit > 0.0f ? static_cast<size_t>(room / widthPerUnit) : count;
    if (fit < count) myText->text = CutToCharacters(myText->text, myText->richText, fit);
    width = widthMax;
  }
  background->sizeDelta.x = width;
  if (RectTransform* rect = TextRect(myText)) rect->sizeDelta.x = width - deltaWidth;
}

}  // namespace tz
