// A sound as a named asset of the world: its length, file, level and whether it repeats.
#pragma once
#include <string>

#include "engine/core/Reflection.h"

namespace tz {

struct AudioClip : Asset {
  float length = 0.5f;  // seconds
  std::string file;     // sound file (WAV/OGG) for the real backend; empty for none
  float volume = 1.0f;  // the clip's own level, 0..1, multiplied into every play of it
  bool loop = false;    // made to repeat without a seam (music); sources still choose to loop
};

}  // namespace tz
