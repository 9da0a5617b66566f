// The loading scene's font warm-up: from its second frame, one font file a frame, the current
// language's two fonts and their fallbacks are opened; then every other language's, at most one
// new face a frame; after it nothing is left for a page or a change of language to open, and it
// switches itself off.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widgets.h"
#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/i18n/LanguageFontWarmUp.h"

namespace tz {
namespace {

TEST(LanguageFontWarmUp, OpensTheLanguagesFontsOneFileAFrameAfterTheFirstFrame) {
  const int saved = Modules::indexLanguage;
  Modules::indexLanguage = 9;  // CN: its own CJK face besides the fallbacks
  World w{1};
  RegisterLanguageFonts(w);
  auto* warm = w.CreateObject("LoadScene")->AddComponent<LanguageFontWarmUp>();
  w.Step(1.0f / 60.0f);
  EXPECT_FALSE(warm->done());
  int frames = 1;
  while (!warm->done() && frames < 60) {
    w.Step(1.0f / 60.0f);
    ++frames;
  }
  ASSERT_TRUE(warm->done());
  // A family a frame for each of the two fonts, then the two fonts whole.
  const Font* a = AllLanguages::FontOf(w, Modules::indexLanguage, LangFont::A);
  const Font* b = AllLanguages::FontOf(w, Modules::indexLanguage, LangFont::B);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(
      frames,
      1 + static_cast<int>(a->fontSpec.families.size() + b->fontSpec.families.size()) + 2 + 1);
  const size_t open = FontLibrary::Get().openFaceCount();
  EXPECT_FALSE(a->chain().empty());
  EXPECT_FALSE(b->chain().empty());
  EXPECT_EQ(FontLibrary::Get().openFaceCount(), open) << "a page finds every file open";

  // The other languages follow, a face a frame at most, and then nothing is left to open.
  while (!warm->allDone() && frames < 200) {
    const size_t before = FontLibrary::Get().openFaceCount();
    w.Step(1.0f / 60.0f);
    ++frames;
    EXPECT_LE(FontLibrary::Get().openFaceCount(), before + 1);
  }
  ASSERT_TRUE(warm->allDone());
  EXPECT_FALSE(warm->enabled());
  const size_t all = FontLibrary::Get().openFaceCount();
  for (int lang = 0; lang < static_cast<int>(kLanguageCount); ++lang)
    for (LangFont which : {LangFont::A, LangFont::B}) {
      const Font* f = AllLanguages::FontOf(w, lang, which);
      ASSERT_TRUE(f) << lang;
      EXPECT_FALSE(f->chain().empty()) << lang;
    }
  EXPECT_EQ(FontLibrary::Get().openFaceCount(), all) << "a change of language opens nothing";
  Modules::indexLanguage = saved;
}

}  // namespace
}  // namespace tz
