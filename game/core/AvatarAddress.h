// Rules for the avatar pictures the game downloads from addresses other players posted: only
// http and https, a bounded reply, and only the corner the game shows.
#pragma once
#include <cstddef>
#include <string_view>

namespace tz {

// The largest reply read for one avatar; a longer one fails and the placeholder stays.
inline constexpr size_t kAvatarMaxBytes = 256 * 1024;
// The side of the shown square, in pixels.
inline constexpr int kAvatarShownSide = 128;

// True for an http:// or https:// address (letters of the scheme in any case); "Null", an
// empty text and every other scheme (file:, data:, ftp:...) are refused.
inline bool IsAvatarAddress(std::string_view url) {
  auto starts = [&](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

}  // namespace tz
