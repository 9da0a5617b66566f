/*
 * Fills the asset list with language fonts, turns "Component.Method" text into a reflected call,
 * and touches the widget types' StaticType, ending with the controls.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/LanguageFonts.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"

namespace tz {

void RegisterLanguageFonts(World& world) {
  for (const LanguageFonts& l : LanguageFontTable())
    for (int k = 0; k < 2; ++k) {
      std::string name = "Font." + l.code + (k == 0 ? ".A" : ".B");
      // A name already present is skipped, so a repeated call adds no second copy and an existing
      // font stays.
      if (world.assets().Find<Font>(name)) continue;
      auto f = std::make_unique<Font>();
      f->name = name;
      f->fontSpec = k == 0 ? l.fontA : l.fontB;
      world.assets().Add(std::move(f));
    }
}

bool CallByName(GameObject* target, const std::string& name, const Json& args) {
  // An unset target or name returns false without a log line, unlike the failures below.
  if (!target || name.empty()) return false;
  // Splits at the first dot: "A.B.C" looks for method "B.C" on component "A".
  size_t dot = name.find('.');
  if (dot == std::string::npos) {
    Log().error("ui: '{}' is not written Component.Method", name);
    return false;
  }
  Component* c = target->GetComponentByName(name.substr(0, dot));
  const MethodInfo* m = c ? c->type()->FindMethod(name.substr(dot + 1)) : nullptr;
  if (!m) {
    Log().error("ui: '{}' has no {}", target->name(), name);
    return false;
  }
  // Arguments that are not an array, null included, are replaced by an empty one.
  m->call(*c, args.is_array() ? args : Json::array());
  return true;
}

void RegisterUiTypes() {
  Text::StaticType();
  Image::StaticType();
  Button::StaticType();
  Gradient::StaticType();
  RectTransform::StaticType();
  Canvas::StaticType();
  CanvasGroup::StaticType();
  RectMask::StaticType();
  LayoutElement::StaticType();
  VerticalLayoutGroup::StaticType();
  HorizontalLayoutGroup::StaticType();
  RegisterControlTypes();
}

}  // namespace tz
