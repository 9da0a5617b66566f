// The game's textures, painted by code: building facades of the three themes, the track bed,
// platforms, fences, train liveries and the coin's face. Each is a square RGBA picture whose
// rows run from the top; `Names()` lists them and `Paint` makes one, the same bytes on every
// machine (integer hashing and float arithmetic without library functions that may differ).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace texgen {

struct Texture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
};

const std::vector<std::string>& Names();
// False for an unknown name.
bool Paint(const std::string& name, Texture& out);

}  // namespace texgen
