// GetCountryPlayer: the player's two-letter country code. Here: the table from the device's
// system language to a code, which also serves language detection at start-up.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace tz {

class GetCountryPlayer {
 public:
  // The value the platform reports for a language it does not recognise.
  static constexpr std::string_view kUnknownLanguage = "Unknown";

  // Device language (as the platform names it: "Vietnamese", "Traditional Chinese"...) to a
  // two-letter code; the unrecognised language maps to "Null".
  static const std::map<std::string, std::string, std::less<>> COUTRY_CODES;

  // The table's entry for `language`, or the unrecognised language's entry ("Null") for a
  // language without one.
  static std::string ToCountryCode(std::string_view language);
};

}  // namespace tz
