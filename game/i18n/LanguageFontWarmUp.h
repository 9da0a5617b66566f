// On the loading scene: opens the current language's two fonts (A, the titles', and B, the
// body's) and every face they fall back to, one font file a frame from its second frame on,
// then the fonts themselves, then the title font of every other offered language (the
// language list writes each language's name in its own), so the first page that shows a
// text in them does not stall on
// reading and opening a font file (the CJK fallback's file is about 20 MB: some 30 ms, which
// the menu's first frame paid before). Then the same for every other language, at most one
// newly opened face a frame, so the language list (each language's name in its own font) and
// a change of language in the settings, in the menu or during a run, find their fonts open
// instead of opening them in that frame. Font files stay open for the process (engine/text
// FontLibrary), so the pages later find them open.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/text/FontLibrary.h"

namespace tz {

class LanguageFontWarmUp : public Component {
  TZ_COMPONENT(LanguageFontWarmUp)
 public:
  void Update() override;
  // The current language's fonts are open.
  bool done() const { return done_; }
  // Every language's fonts are open (the component then switches itself off).
  bool allDone() const { return allDone_; }

 private:
  int frames_ = 0;
  bool planned_ = false, done_ = false, allDone_ = false;
  std::vector<FontSpec> steps_;  // one family each, then the two whole fonts
  size_t next_ = 0;
  std::vector<FontSpec> others_;  // the same for the other languages
  size_t nextOther_ = 0;
};

}  // namespace tz
