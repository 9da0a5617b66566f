// The screen size of the command line, "WIDTHxHEIGHT" in pixels (1080x1920).
#pragma once
#include <string_view>

namespace tz::client {

inline constexpr int kMaxScreenSide = 16384;

// Two whole numbers from 1 to kMaxScreenSide joined by 'x' and nothing else; false otherwise.
bool ParseScreenSize(std::string_view text, int& width, int& height);

}  // namespace tz::client
