/*
 * Gives the game its install identifier, the name of the system language and the local date and
 * time. The identifier is read from the data folder or drawn from random bytes and stored there.
 * Locale names are cut down to a language code and looked up, with the environment and the
 * system's own list consulted in an order that depends on the platform. Dates are converted to and
 * from a count of seconds, with no time zone involved, so that adding time is plain integer
 * arithmetic.
 */
#include "engine/platform/Device.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"

namespace tz {
namespace {

// Changes only A to Z and ignores the process locale, so codes compare the same under any language
// setting.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// ISO 639 language codes (two letters, a few older or three-letter forms) to the names the
// game's language table uses.
struct LanguageEntry {
  std::string_view code;
  std::string_view name;
};
// Chinese is absent because LanguageNameFromLocale handles its scripts itself. Older codes such as
// iw and in share a name with he and id.
constexpr LanguageEntry kLanguages[] = {
    {"af", "Afrikaans"},      {"ar", "Arabic"},         {"eu", "Basque"},
    {"be", "Belarusian"},     {"bg", "Bulgarian"},      {"ca", "Catalan"},
    {"cs", "Czech"},          {"da", "Danish"},         {"nl", "Dutch"},
    {"en", "English"},        {"et", "Estonian"},       {"fo", "Faroese"},
    {"fi", "Finnish"},        {"fr", "French"},         {"de", "German"},
    {"el", "Greek"},          {"he", "Hebrew"},         {"iw", "Hebrew"},
    {"hu", "Hungarian"},      {"is", "Icelandic"},      {"id", "Indonesian"},
    {"in", "Indonesian"},     {"it", "Italian"},        {"ja", "Japanese"},
    {"ko", "Korean"},         {"lv", "Latvian"},        {"lt", "Lithuanian"},
    {"no", "Norwegian"},      {"nb", "Norwegian"},      {"nn", "Norwegian"},
    {"pl", "Polish"},         {"pt", "Portuguese"},     {"ro", "Romanian"},
    {"ru", "Russian"},        {"sr", "Serbo-Croatian"}, {"hr", "Serbo-Croatian"},
    {"bs", "Serbo-Croatian"}, {"sh", "Serbo-Croatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},      {"es", "Spanish"},        {"sv", "Swedish"},
    {"th", "Thai"},           {"tr", "Turkish"},        {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},
};

// Days from 1970-01-01 to a civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count towards the previous year, so a year starts in March and the leap
  // day falls at its end.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // The fraction gives the days before a month counted from March as 0: 31 for April, 61 for May.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days. For 1970-01-01 the era is 4 and the day in it 135080, so
  // 584388 + 135080 - 719468 gives 0.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years.
void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  // Rounds down for negative values too, so doe stays within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Taking out the leap days first makes the division by 365 exact: day 135080 becomes 134991,
  // which gives year 369 of the era.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

// The month must be 1 to 12, since it indexes the table. Of the century years 2000 is a leap year
// and 1900 is not.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) {
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
  }
  return kDays[month - 1];
}

// Accepts digits alone, with no sign or space; on failure value may hold a partial number.
bool ParseDigits(std::string_view text, size_t pos, size_t count, int& value) {
  if (pos + count > text.size()) return false;
  value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// Created on first use, so code that runs during static initialisation in another file still finds
// a clock.
std::unique_ptr<WallClock>& ClockSlot() {
  static std::unique_ptr<WallClock> clock = std::make_unique<SystemClock>();
  return clock;
}

}  // namespace

bool IsValidDeviceId(std::string_view id) {
  if (id.size() != kDeviceIdLength) return false;
  for (char c : id) {
    if (kDeviceIdAlphabet.find(c) == std::string_view::npos) return false;
  }
  return true;
}

std::string MakeDeviceId(std::string* error) {
  // Rejection sampling keeps every character equally likely: bytes at or above the largest
  // multiple of the alphabet size are thrown away.
  const size_t n = kDeviceIdAlphabet.size();
  // With 62 characters the limit is 248. Keeping bytes 248 to 255 would give the first eight
  // characters five chances in 256 and the others four.
  const unsigned limit = static_cast<unsigned>(256 / n * n);
  std::string id;
  unsigned char buf[64];
  while (id.size() < kDeviceIdLength) {
    if (!FillRandomBytes(buf, sizeof buf, error)) return {};
    for (unsigned char b : buf) {
      // Bytes left over once the identifier is full are skipped; if too many were rejected, the
      // outer loop draws another 64.
      if (b >= limit || id.size() == kDeviceIdLength) continue;
      id += kDeviceIdAlphabet[b % n];
    }
  }
  return id;
}

std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir, std::string* error) {
  std::filesystem::path file = dataDir / kDeviceIdFileName;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // An unreadable file is treated like a malformed one: both are moved aside before a new
    // identifier is made.
    if (in.is_open() && IsValidDeviceId(text)) return text;
    std::filesystem::path aside = MoveAside(file);
    Log().warn("device: identifier file {} is damaged; {}, making a new identifier", file.string(),
               aside.empty() ? "could not move it aside" : "kept as " + aside.string());
  }
  // The error code is tested, not the result, which is also false when the folder already exists.
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    if (error) *error = "cannot create the data folder " + dataDir.string() + ": " + ec.message();
    return {};
  }
  std::string id = MakeDeviceId(error);
  if (id.empty()) return {};
  // An identifier that could not be stored is not returned, as the next start would make a
  // different one.
  if (!WriteFileAtomic(file, id + "\n", error)) return {};
  return id;
}

std::string LanguageNameFromLocale(std::string_view locale) {
  // "vi_VN.UTF-8" is cut to "vi"; without a separator the whole text is the language.
  size_t end = locale.find_first_of("_-.@");
  std::string language = Lower(locale.substr(0, end));
  if (language.empty() || language == "c" || language == "posix") return "Unknown";
  if (language == "zh") {
    // zh_CN / zh_SG / zh_Hans: simplified script; zh_TW / zh_HK / zh_MO / zh_Hant: traditional.
    std::string region;
    // Only these two separators introduce a region or script, so "zh.UTF-8" has none and gives
    // plain "Chinese". In "zh-Hant-HK" the script comes first and decides.
    if (end != std::string_view::npos && (locale[end] == '_' || locale[end] == '-')) {
      std::string_view rest = locale.substr(end + 1);
      region = Upper(rest.substr(0, rest.find_first_of("_-.@")));
    }
    if (region == "CN" || region == "SG" || region == "HANS") return "Simplified Chinese";
    if (region == "TW" || region == "HK" || region == "MO" || region == "HANT") {
      return "Traditional Chinese";
    }
    return "Chinese";
  }
  for (const auto& entry : kLanguages) {
    if (entry.code == language) return std::string(entry.name);
  }
  return "Unknown";
}

// The first variable with a value decides even if its language is unknown: LC_ALL=C gives
// "Unknown" whatever LANG says. Of a LANGUAGE list like "vi:en" only "vi" is looked at.
std::string SystemLanguage(const std::function<const char*(const char*)>& getEnv) {
  if (const char* list = getEnv("LANGUAGE"); list && list[0] != '\0') {
    std::string_view all(list);
    std::string_view first = all.substr(0, all.find(':'));
    if (!first.empty()) return LanguageNameFromLocale(first);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getEnv(name);
    if (value && value[0] != '\0') return LanguageNameFromLocale(value);
  }
  return "Unknown";
}

std::string SystemLanguage(const std::function<const char*(const char*)>& getEnv,
                           const std::vector<std::string>& preferred, bool environmentFirst) {
  std::string fromEnv = environmentFirst ? SystemLanguage(getEnv) : std::string("Unknown");
  if (fromEnv != "Unknown") return fromEnv;
  for (const std::string& locale : preferred)
    if (std::string name = LanguageNameFromLocale(locale); name != "Unknown") return name;
  // Reached when no preferred locale is known, which leaves the environment as the last resort.
  return SystemLanguage(getEnv);
}

std::string SystemLanguage() {
  // A desktop's SDL reads the same environment (LANG before LANGUAGE), so the environment in
  // gettext's order decides there and SDL's list only fills in; a phone's list is the
  // user's setting and decides.
  return SystemLanguage([](const char* name) { return std::getenv(name); }, PreferredLocales(),
                        !OnAndroid());
}

// The month is checked before DaysInMonth uses it as an index, so the order of the tests matters.
// A leap second, 60, is refused.
bool IsValidDateTime(const LocalDateTime& t) {
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
         t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// The length is tested first, so the fixed positions read after it exist. A date such as
// 2026-02-30 passes the digit checks and is refused by IsValidDateTime.
std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  LocalDateTime t;
  if (!ParseDigits(text, 0, 4, t.year) || !ParseDigits(text, 5, 2, t.month) ||
      !ParseDigits(text, 8, 2, t.day) || !ParseDigits(text, 11, 2, t.hour) ||
      !ParseDigits(text, 14, 2, t.minute) || !ParseDigits(text, 17, 2, t.second)) {
    return std::nullopt;
  }
  if (!IsValidDateTime(t)) return std::nullopt;
  return t;
}

std::string FormatLocalDateTime(const LocalDateTime& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

// Each day counts as 86400 seconds, without daylight saving or leap seconds; 1970-01-02T00:00:01
// gives 86401.
int64_t ToCivilSeconds(const LocalDateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalDateTime FromCivilSeconds(int64_t seconds) {
  // Rounds down so that the rest of the day is never negative: -1 gives day -1 and rest 86399,
  // which is 1969-12-31T23:59:59.
  int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  int64_t rest = seconds - days * 86400;
  int64_t year = 0;
  LocalDateTime t;
  CivilFromDays(days, year, t.month, t.day);
  t.year = static_cast<int>(year);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

// Carries run through months and years: one second after 2026-02-28T23:59:59 is
// 2026-03-01T00:00:00.
LocalDateTime AddSeconds(const LocalDateTime& t, int64_t seconds) {
  return FromCivilSeconds(ToCivilSeconds(t) + seconds);
}

std::unique_ptr<WallClock> MakeClockFromOption(std::string_view text, std::string* error) {
  std::optional<LocalDateTime> start = ParseLocalDateTime(text);
  if (!start) {
    if (error) {
      *error = "--clock wants a local date-time like 2026-03-05T10:00:00, not \"" +
               std::string(text) + "\"";
    }
    return nullptr;
  }
  return std::make_unique<OffsetClock>(*start);
}

const WallClock& LocalClock() { return *ClockSlot(); }

void SetLocalClock(std::unique_ptr<WallClock> clock) {
  // The previous clock is destroyed here, so a reference from LocalClock must not be kept across
  // this call.
  ClockSlot() = clock ? std::move(clock) : std::make_unique<SystemClock>();
}

}  // namespace tz
