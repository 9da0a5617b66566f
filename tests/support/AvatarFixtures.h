// Pieces the leaderboard tests share: a fresh folder for a service's store and a client's
// data, and an avatar picture as a PNG file's bytes, as a picture server sends it.
#pragma once
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/Image.h"

namespace tz::test {

// A new folder under the system's temporary folder (left to the caller to remove); empty
// when none could be made.
inline std::string NewTempFolder(const std::string& prefix) {
  std::string p = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  return ::mkdtemp(p.data()) ? p : std::string();
}

// A `width` x `height` picture of one grey level, PNG-encoded.
inline std::string AvatarPng(int width, int height, uint8_t grey = 200) {
  Picture p;
  p.width = width;
  p.height = height;
  p.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, grey);
  auto bytes = EncodePng(p);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace tz::test
