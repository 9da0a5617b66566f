// The preference file's text form: a pure parser and writer, no I/O, standard library only.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tz {

// A stored value is either a text (any bytes) or a 32-bit integer. Keys compare byte-wise.
using PreferenceValue = std::variant<std::string, int32_t>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

struct PreferenceParseResult {
  bool ok = false;
  std::string error;  // what was wrong and on which line, when !ok
  PreferenceMap values;
};

// File layout, one entry per line, '\n' line ends:
//   tramzoom-preferences 1
//   s <key> <text value>
//   i <key> <decimal int32>
//   end
// Keys and text values are escaped: '\' becomes "\\", and every byte below 0x21 (space,
// newline, control bytes) and 0x7F becomes "\xHH". All other bytes, UTF-8 included, are
// written as they are, so any byte string round-trips exactly and the file stays readable.
// The "end" line tells a complete file from a cut one. A key written twice keeps the later
// value. Anything else (unknown line, bad escape, number out of range, missing header or end)
// makes the whole file invalid.
PreferenceParseResult ParsePreferences(std::string_view text);

// Writes the map in the layout above, keys in byte order. ParsePreferences of the result gives
// the same map back.
std::string SerializePreferences(const PreferenceMap& values);

}  // namespace tz
