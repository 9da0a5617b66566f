// Fuzz target for the preference file parser: any input is either refused cleanly or parses to
// values that write back and read back unchanged. A second pass builds values from the raw
// input bytes and checks that writing them and reading them back is exact.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/PreferencesFormat.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckParse(std::string_view text) {
  tz::PreferenceParseResult parsed = tz::ParsePreferences(text);
  if (!parsed.ok) {
    Check(parsed.values.empty() && !parsed.error.empty());
    return;
  }
  std::string written = tz::SerializePreferences(parsed.values);
  tz::PreferenceParseResult again = tz::ParsePreferences(written);
  Check(again.ok && again.values == parsed.values);
  Check(tz::SerializePreferences(again.values) == written);
}

// Pieces separated by 0xFE bytes become key, value, key, value...; a piece starting with 0xFD
// becomes an integer value.
void CheckWriteRead(std::string_view data) {
  tz::PreferenceMap values;
  std::string key;
  bool haveKey = false;
  size_t start = 0;
  while (start <= data.size()) {
    size_t end = data.find('\xFE', start);
    if (end == std::string_view::npos) end = data.size();
    std::string_view piece = data.substr(start, end - start);
    if (!haveKey) {
      key = std::string(piece);
      haveKey = true;
    } else {
      if (!piece.empty() && piece[0] == '\xFD') {
        uint32_t bits = 0;
        for (char c : piece.substr(1)) bits = bits * 131 + static_cast<unsigned char>(c);
        values[key] = static_cast<int32_t>(bits);
      } else {
        values[key] = std::string(piece);
      }
      haveKey = false;
    }
    start = end + 1;
  }
  std::string written = tz::SerializePreferences(values);
  tz::PreferenceParseResult parsed = tz::ParsePreferences(written);
  Check(parsed.ok && parsed.values == values);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckParse(text);
  CheckWriteRead(text);
  return 0;
}
