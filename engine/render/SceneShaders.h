// The GLSL ES 3.00 sources of the world's programs (the renderer puts the version line in
// front). The mesh program comes in variants, one per kind of batch, chosen on the CPU: a
// software rasterizer (Mesa's llvmpipe) runs both sides of a branch on a uniform, so a batch
// without a texture must not pay for a texture read and a facade's floors, and an opaque batch
// must not discard (a shader that may discard loses the depth test before shading). Lighting
// and the emissive boost are worked out per vertex; a pixel only multiplies in its texture and
// mixes in the fog by its own distance.
#pragma once
#include <string>

namespace tz {

struct SceneVariant {
  enum Texture { kNoTexture = 0, kMeshUv = 1, kBoxUv = 2, kFacadeUv = 3 };
  Texture texture = kNoTexture;
  bool twoSided = false;  // lit and drawn without culling: back faces lit from behind
  bool cutout = false;    // the texture has see-through texels: they are discarded

  static constexpr int kCount = 16;
  int Index() const { return int(texture) | (twoSided ? 4 : 0) | (cutout ? 8 : 0); }
  // The #define lines that select this variant in both shaders.
  std::string Defines() const;
};

extern const char* const kSceneVertexShader;
extern const char* const kSceneFragmentShader;
// The sky dome: colours, sun, clouds from a noise texture (CloudNoise.h), fog at the horizon;
// with SKY_TEXTURE defined, a panorama over the colours.
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;

}  // namespace tz
