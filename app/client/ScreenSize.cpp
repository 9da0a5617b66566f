/*
 * Splits the text at its first 'x' and reads each half as a side. A second 'x' lands in the right
 * half and fails there, as in 10x20x30.
 */
#include "ScreenSize.h"

#include <charconv>

namespace tz::client {

namespace {

bool Side(std::string_view t, int& out) {
  if (t.empty() || t.size() > 5) return false;
  int v = 0;
  auto [end, err] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (err != std::errc() || end != t.data() + t.size() || v < 1 || v > kMaxScreenSide) return false;
  out = v;
  return true;
}

}  // namespace

bool ParseScreenSize(std::string_view text, int& width, int& height) {
  size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  if (!Side(text.substr(0, x), w) || !Side(text.substr(x + 1), h)) return false;
  // Written only once both halves have passed, so a failed parse leaves the caller's size as it
  // was.
  width = w;
  height = h;
  return true;
}

}  // namespace tz::client
