// A picture objects can be drawn with: MeshRenderer::texture and the sky's texture name one
// by its asset name (World::assets()). Change `image` and grow `version` to have it uploaded
// again. A name with no asset is looked up as content/textures/NAME.png by the GL renderer.
// share a name, so one source file includes only one of them.)
#pragma once
#include <cstdint>

#include "engine/core/Reflection.h"
#include "engine/platform/Image.h"

namespace tz {

struct TextureAsset : Asset {
  Picture image;
  uint32_t version = 0;
};

}  // namespace tz
