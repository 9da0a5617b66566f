// The sky's clouds: two octaves of smooth value noise over a plane above the camera, baked
// once into a single-channel picture so that a sky pixel reads one filtered texel instead of
// hashing eight lattice points (a software rasterizer shades every sky pixel with it).
//
// A direction r above the horizon meets the cloud plane at p = r.xz / (r.y + 0.2) * 1.4, so
// |p| <= 7 for every direction that shows clouds: the picture covers [-kExtent, kExtent]^2.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace tz {

struct CloudNoise {
  static constexpr float kExtent = 7.5f;
  static constexpr int kSize = 512;  // texels a side: about 12 per cell of the finer octave

  // The noise at a point of the plane, 0 to 1.
  static float At(Vec2 p);
  // kSize x kSize values, row by row from p.y = -kExtent; texel (x, y) holds At() at its
  // centre.
  static std::vector<uint8_t> Bake();
  // The point of the plane at the centre of texel (x, y).
  static Vec2 TexelCentre(int x, int y);
};

}  // namespace tz
