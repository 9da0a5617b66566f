// The smaller levels of a texture, made on the CPU. A software GL (Mesa's llvmpipe) builds
// glGenerateMipmap out of a blit shader that it compiles the first time, a third of a second
// of the start; halving a picture of a few hundred pixels on the CPU costs well under a
// millisecond and gives the same box-filtered levels.
#pragma once
#include "engine/platform/Image.h"

namespace tz {

// The next level of a mipmap chain: each side halved (rounded down, at least 1), each pixel
// the mean of the 2 x 2 (or, on an odd side's last row or column, 1 x 2 / 2 x 1 / 1 x 1)
// pixels it covers, every channel alike. An invalid picture gives an empty one.
Picture HalvePicture(const Picture& src);

// How many levels a full chain of a width x height picture has, the picture itself included
// (1 for a 1 x 1 picture).
int MipLevelCount(int width, int height);

}  // namespace tz
