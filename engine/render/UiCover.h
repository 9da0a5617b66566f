// Where the user interface hides the world: the parts of the screen a plain, nearly opaque
// colour of the UI lies over (a page's background panels), and the box around the rest, where
// the world shows. The renderer draws the world behind a cover once into a kept picture and
// afterwards draws it live only inside that box (GlRenderer): what shows through a cover of
// 90 % or more changes by at most a tenth of its light, so the still picture looks the same.
#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace tz {

struct UiCover {
  // Some of the screen is covered, enough that the box below leaves out at least a quarter of
  // it (else the kept picture would save nothing).
  bool covered = false;
  // x, y, width, height in reference pixels (the draw list's): the smallest box around every
  // part not covered; width or height 0 when the UI covers the whole screen.
  Vec4 open{0.0f};
};

// `plain(texture, &colour)` tells whether every texel of a picture has the same colour (and
// which); a quad covers where it is an axis-aligned rectangle of such a picture whose colour
// times the quad's colour has an alpha of at least `minAlpha`, inside its batch's clip.
UiCover FindUiCover(const UiDrawList& ui, const std::function<bool(const UiTexture&, Vec4*)>& plain,
                    float minAlpha = 0.9f);

}  // namespace tz
