/*
 * Keeps one location fix for the whole process and parses "LAT,LON" text, each half going through
 * Degrees with its own limit.
 */
#include "engine/platform/Location.h"

#include <charconv>
#include <string>

namespace tz {

namespace {
std::optional<LocationFix> gFix;

std::optional<float> Degrees(std::string_view s, float limit) {
  float v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole piece must be a number: "52.5" passes, while "52.5x", " 52.5" and the "4.9,1" left
  // by a second comma fail.
  if (ec != std::errc() || p != s.data() + s.size() || v < -limit || v > limit) return std::nullopt;
  return v;
}
}  // namespace

void SetDeviceLocation(std::optional<LocationFix> fix) { gFix = fix; }
std::optional<LocationFix> DeviceLocation() { return gFix; }

std::optional<LocationFix> ParseLocation(std::string_view text) {
  size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto lat = Degrees(text.substr(0, comma), 90);
  auto lon = Degrees(text.substr(comma + 1), 180);
  if (!lat || !lon) return std::nullopt;
  return LocationFix{*lat, *lon};
}

}  // namespace tz
