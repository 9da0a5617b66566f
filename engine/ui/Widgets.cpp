#include "engine/ui/Widgets.h"

namespace tz {

TZ_REFLECT(Text) {
  t.Field("text", &Text::text).Field("color", &Text::color).Field("fontSize", &Text::fontSize);
  t.Field("font", &Text::font);
}
TZ_REFLECT(Image) {
  t.Field("sprite", &Image::sprite).Field("color", &Image::color).Field("fillAmount", &Image::fillAmount);
}
TZ_REFLECT(Button) { t.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick); }

void RegisterUiTypes() {
  Text::StaticType();
  Image::StaticType();
  Button::StaticType();
}

}  // namespace tz
