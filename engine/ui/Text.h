// A text widget: its string (with colour tags), font, size, alignment and wrapping, laid out
// again only when one of them changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace tz {

enum class TextOverflow { Wrap = 0, Overflow = 1 };

class Text : public Graphic {
  TZ_COMPONENT(Text)
 public:
  std::string text;
  Vec4 color{1.0f};
  int fontSize = 24;
  Font* font = nullptr;
  TextAnchor alignment = TextAnchor::UpperLeft;
  TextOverflow horizontalOverflow = TextOverflow::Wrap;
  bool richText = true;
  bool bestFit = false;
  int minSize = 10, maxSize = 40;
  float lineSpacing = 1.0f;

  Text() { raycastTarget = false; }
  void Populate(UiMesh& mesh, Vec2 rectMin, Vec2 rectMax, float rasterScale) override;
  // The layout of the last draw (tests, and widgets that size themselves to their text).
  const TextLayoutResult& layout() const { return cache_.value.result; }

 private:
  struct Cache {
    std::string text;
    TextSettings settings;
    const FontChain* chain = nullptr;
    TextLayoutResult result;
    // Each glyph's colour from its colour tag (x < 0: none, the text's own colour).
    std::vector<Vec4> tagColors;
    Vec4 color{1.0f};  // the colour the glyphs of `result` carry
    uint64_t atlasGeneration = 0;
    bool valid = false;
    bool colored = false;
  };
  // Copies of a Text (clones) lay out again rather than share a layout.
  struct NoCopyCache {
    Cache value;
    NoCopyCache() = default;
    NoCopyCache(const NoCopyCache&) {}
    NoCopyCache& operator=(const NoCopyCache&) { return *this; }
  };
  NoCopyCache cache_;
};

}  // namespace tz
