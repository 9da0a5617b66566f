#include "game/i18n/LanguageFontWarmUp.h"

#include "engine/ui/Sprite.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"

namespace tz {

TZ_REFLECT(LanguageFontWarmUp) {}

namespace {

// A language's steps: each family of its two fonts alone (one file each), then the fonts.
void AddSteps(World& world, int language, std::vector<FontSpec>& steps) {
  for (LangFont which : {LangFont::A, LangFont::B}) {
    const Font* font = AllLanguages::FontOf(world, language, which);
    if (!font) continue;
    for (const std::string& family : font->fontSpec.families) {
      FontSpec one = font->fontSpec;
      one.families = {family};
      steps.push_back(one);
    }
  }
  for (LangFont which : {LangFont::A, LangFont::B})
    if (const Font* font = AllLanguages::FontOf(world, language, which))
      steps.push_back(font->fontSpec);
}

}  // namespace

void LanguageFontWarmUp::Update() {
  // The first frame is what the start waits for: nothing is opened before it shows.
  if (++frames_ < 2 || allDone_) return;
  if (!planned_) {
    planned_ = true;
    AddSteps(world(), Modules::indexLanguage, steps_);
    for (int i = 0; i < static_cast<int>(kLanguageCount); ++i)
      if (i != Modules::indexLanguage && AllLanguages::listSupport[static_cast<size_t>(i)])
        AddSteps(world(), i, others_);
  }
  if (next_ < steps_.size()) {
    FontLibrary::Get().Resolve(steps_[next_++]);
    return;
  }
  done_ = true;
  // The other languages: steps that open nothing new (a face already open, a chain already
  // made) cost next to nothing, so they run on in this frame until one opens a face.
  FontLibrary& fonts = FontLibrary::Get();
  const size_t open = fonts.openFaceCount();
  while (nextOther_ < others_.size() && fonts.openFaceCount() == open)
    fonts.Resolve(others_[nextOther_++]);
  if (nextOther_ < others_.size()) return;
  allDone_ = true;
  setEnabled(false);
}

}  // namespace tz
