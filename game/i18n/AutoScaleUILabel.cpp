#include "game/i18n/AutoScaleUILabel.h"

#include "engine/text/RichText.h"
#include "engine/text/TextShaper.h"

namespace tz {

TZ_REFLECT(AutoScaleUILabel) {
  t.Field("widthStart", &AutoScaleUILabel::widthStart)
      .Field("widthPerUnit", &AutoScaleUILabel::widthPerUnit)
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

void AutoScaleUILabel::Start() {
  myText = gameObject()->GetComponent<Text>();
  RectTransform* rect = TextRect(myText);
  if (background && rect) deltaWidth = background->sizeDelta.x - rect->sizeDelta.x;
}

void AutoScaleUILabel::Update() {
  if (!background || !myText) return;
  float width = widthStart +
                static_cast<float>(CountCharacters(myText->text, myText->richText)) * widthPerUnit;
  background->sizeDelta.x = width;
  if (RectTransform* rect = TextRect(myText)) rect->sizeDelta.x = width - deltaWidth;
}

}  // namespace tz
