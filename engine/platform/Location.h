// The device's location, when the user allows it. A phone asks its location service; a
// desktop has no such service, so its location is a setting (the client's --location).
#pragma once
#include <optional>
#include <string_view>

namespace tz {

struct LocationFix {
  float latitude = 0;   // degrees
  float longitude = 0;  // degrees
};

// Empty: location access is not allowed (the default).
void SetDeviceLocation(std::optional<LocationFix> fix);
std::optional<LocationFix> DeviceLocation();
// "LAT,LON" in degrees with a decimal point; none when malformed or out of range.
std::optional<LocationFix> ParseLocation(std::string_view text);

}  // namespace tz
