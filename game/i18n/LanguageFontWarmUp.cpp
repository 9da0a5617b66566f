#include "game/i18n/LanguageFontWarmUp.h"

#include <set>
#include <string>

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
    // Then the title font of every other offered language: the language list writes each
    // language's name in its own, and its opening would otherwise open them all at once.
    // Each family once: most languages share their faces.
    std::set<std::string> planned;
    for (const FontSpec& step : steps_) planned.insert(step.families.begin(), step.families.end());
    for (size_t i = 0; i < kLanguageCount; ++i) {
      const int index = static_cast<int>(i);
      if (index == Modules::indexLanguage || !AllLanguages::listSupport[i]) continue;
      if (const Font* font = AllLanguages::FontOf(world(), index, LangFont::A))
        for (const std::string& family : font->fontSpec.families) {
          if (!planned.insert(family).second) continue;
          FontSpec one = font->fontSpec;
          one.families = {family};
          steps_.push_back(one);
        }
    }
  }
  if (next_ < steps_.size()) {
    FontLibrary::Get().Resolve(steps_[next_++]);
    return;
  }
  done_ = true;
  setEnabled(false);
}

}  // namespace tz
