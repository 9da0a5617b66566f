// A civil date-time on the local wall clock, with no time zone attached, and its arithmetic.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tz {

struct LocalDateTime {
  int year = 2000;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
  auto operator<=>(const LocalDateTime&) const = default;
};

bool IsValidDateTime(const LocalDateTime& t);
// "YYYY-MM-DDTHH:MM:SS" (four-digit year, two digits for the rest); nullopt when malformed or
// not a real date.
std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text);
std::string FormatLocalDateTime(const LocalDateTime& t);
// Seconds from 1970-01-01T00:00:00 counted on the civil calendar (every day 86400 s), so
// differences between two date-times are plain subtractions.
int64_t ToCivilSeconds(const LocalDateTime& t);
LocalDateTime FromCivilSeconds(int64_t seconds);
LocalDateTime AddSeconds(const LocalDateTime& t, int64_t seconds);

}  // namespace tz
