/*
 * Turns the system time into local calendar fields, undoing the offsets of struct tm: year 125
 * becomes 2025 and month 0 becomes 1.
 */
#include "engine/platform/SystemClock.h"

#include <ctime>

namespace tz {

LocalDateTime SystemClock::Now() const {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  LocalDateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
  return t;
}

}  // namespace tz
