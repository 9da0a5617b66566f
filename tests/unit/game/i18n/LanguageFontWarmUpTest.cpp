// The loading scene's font warm-up: from its second frame, one font file a frame, the current
// language's two fonts and their fallbacks are opened; after it nothing is left for a page to
// open, and it switches itself off.
#include <gtest/gtest.h>

#include <set>
#include <string>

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
  EXPECT_FALSE(warm->enabled());
  // A family a frame for each of the two fonts, then the two fonts whole, then each family of
  // the other offered languages' title fonts not opened yet.
  const Font* a = AllLanguages::FontOf(w, Modules::indexLanguage, LangFont::A);
  const Font* b = AllLanguages::FontOf(w, Modules::indexLanguage, LangFont::B);
  ASSERT_TRUE(a && b);
  std::set<std::string> families(a->fontSpec.families.begin(), a->fontSpec.families.end());
  families.insert(b->fontSpec.families.begin(), b->fontSpec.families.end());
  int others = 0;
  for (size_t i = 0; i < kLanguageCount; ++i)
    if (static_cast<int>(i) != Modules::indexLanguage && AllLanguages::listSupport[i])
      if (const Font* f = AllLanguages::FontOf(w, static_cast<int>(i), LangFont::A))
        for (const std::string& family : f->fontSpec.families)
          others += families.insert(family).second ? 1 : 0;
  EXPECT_GT(others, 0) << "the other scripts' faces";
  EXPECT_EQ(frames,
            1 + static_cast<int>(a->fontSpec.families.size() + b->fontSpec.families.size()) + 2 +
                others + 1);
  const size_t open = FontLibrary::Get().openFaceCount();
  EXPECT_FALSE(a->chain().empty());
  EXPECT_FALSE(b->chain().empty());
  EXPECT_EQ(FontLibrary::Get().openFaceCount(), open) << "a page finds every file open";
  Modules::indexLanguage = saved;
}

}  // namespace
}  // namespace tz
