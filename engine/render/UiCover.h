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

// A plain, see-through colour the UI lays over the whole screen (a dialog's dimming). The
// renderer mixes it into the shading of the world and of the UI drawn before it instead of
// blending one more screen of pixels over them (the same picture: blending is linear).
struct UiDim {
  bool found = false;
  size_t batch = 0;  // its batch, and its quad's first vertex
  uint32_t vertex = 0;
  Vec4 colour{0.0f};  // colour and share (alpha), the picture's colour times the quad's
};

// The first quad over the whole screen (inside its clip) of a plain picture with one colour at
// its six corners and an alpha below `maxAlpha` (above, it covers: FindUiCover).
UiDim FindUiDim(const UiDrawList& ui, const std::function<bool(const UiTexture&, Vec4*)>& plain,
                float maxAlpha = 0.9f);

}  // namespace tz
