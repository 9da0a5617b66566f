#include "game/i18n/LanguageFontWarmUp.h"

#include "engine/ui/Sprite.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"

namespace tz {

TZ_REFLECT(LanguageFontWarmUp) {}

void LanguageFontWarmUp::Update() {
  // The first frame is what the start waits for: nothing is opened before it shows.
  if (++frames_ < 2 || done_) return;
  if (!planned_) {
    planned_ = true;
    for (LangFont which : {LangFont::A, LangFont::B}) {
      const Font* font = AllLanguages::FontOf(world(), Modules::indexLanguage, which);
      if (!font) continue;
      for (const std::string& family : font->fontSpec.families) {
        FontSpec one = font->fontSpec;
        one.families = {family};
        steps_.push_back(one);
      }
    }
    for (LangFont which : {LangFont::A, LangFont::B})
      if (const Font* font = AllLanguages::FontOf(world(), Modules::indexLanguage, which))
        steps_.push_back(font->fontSpec);
  }
  if (next_ < steps_.size()) {
    FontLibrary::Get().Resolve(steps_[next_++]);
    return;
  }
  done_ = true;
  setEnabled(false);
}

}  // namespace tz
