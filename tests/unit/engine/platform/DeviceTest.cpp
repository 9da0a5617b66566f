/*
 * Checks what the game learns from the machine it runs on: language, a lasting device identifier,
 * the data directory and the local time. Language lookup gets its environment through a callback,
 * so those cases leave the real environment alone. The data directory and time zone tests do
 * change process variables, and the clock test swaps the process-wide clock, so each puts the
 * earlier state back for the tests that follow. Identifier files are written in temporary
 * directories.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <set>

#include "engine/platform/Device.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(DeviceLanguage, LocaleNames) {
  // Codeset and modifier after the dot or at sign do not matter, nor does letter case. For zh the
  // region or script picks the variant: CN and SG give Simplified, TW, HK and Hant give
  // Traditional, and a bare zh stays plain Chinese. A three-letter code such as eng is not cut
  // down to en.
  const std::pair<const char*, const char*> cases[] = {
      {"vi_VN.UTF-8", "Vietnamese"},
      {"en_US.UTF-8", "English"},
      {"en_GB", "English"},
      {"EN_us", "English"},
      {"ru_RU.KOI8-R", "Russian"},
      {"fr_CA.UTF-8", "French"},
      {"de_DE@euro", "German"},
      {"es_MX", "Spanish"},
      {"pt_BR.UTF-8", "Portuguese"},
      {"ar_SA.UTF-8", "Arabic"},
      {"ja_JP.eucJP", "Japanese"},
      {"ko_KR.UTF-8", "Korean"},
      {"zh_CN.UTF-8", "Simplified Chinese"},
      {"zh_SG", "Simplified Chinese"},
      {"zh_TW.UTF-8", "Traditional Chinese"},
      {"zh_HK.Big5-HKSCS", "Traditional Chinese"},
      {"zh-Hant", "Traditional Chinese"},
      {"zh", "Chinese"},
      {"sr_RS@latin", "Serbo-Croatian"},
      {"nb_NO.UTF-8", "Norwegian"},
      {"he_IL", "Hebrew"},
      {"tr_TR.UTF-8", "Turkish"},
      {"C", "Unknown"},
      {"C.UTF-8", "Unknown"},
      {"POSIX", "Unknown"},
      {"", "Unknown"},
      {"xx_YY.UTF-8", "Unknown"},
      {"eng", "Unknown"},
  };
  for (const auto& [locale, name] : cases) {
    EXPECT_EQ(LanguageNameFromLocale(locale), name) << locale;
  }
}

TEST(DeviceLanguage, EnvironmentPrecedence) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    const char* expected;
  };
  // LANGUAGE wins over LC_ALL, and LC_MESSAGES over LANG. An empty variable counts as unset, so
  // the search moves on to the next one. From a list such as vi:en the first entry is taken.
  const Case cases[] = {
      {{{"LANGUAGE", "vi:en"}, {"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "Vietnamese"},
      {{{"LANGUAGE", ""}, {"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "French"},
      {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "Japanese"},
      {{{"LC_ALL", ""}, {"LANG", "ko_KR.UTF-8"}}, "Korean"},
      {{{"LANG", "C.UTF-8"}}, "Unknown"},
      {{}, "Unknown"},
  };
  for (const auto& c : cases) {
    // Behaves like getenv: null for an unset name, otherwise a pointer into the case's own map,
    // which outlives the call.
    std::string got = SystemLanguage([&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(got, c.expected);
  }
}

TEST(DeviceIdentifier, MadeOnceAndKept) {
  TempDir dir;
  std::string error;
  // The test does not make the data subdirectory itself, so the call has to create it before it
  // can save the file.
  std::string id = LoadOrCreateDeviceId(dir.path() / "data", &error);
  ASSERT_TRUE(IsValidDeviceId(id)) << id << " " << error;
  EXPECT_EQ(ReadFile(dir.path() / "data" / kDeviceIdFileName), id + "\n");
  EXPECT_EQ(LoadOrCreateDeviceId(dir.path() / "data", &error), id);

  // A second, separate directory must yield another identifier, which shows the value is not a
  // constant of the machine or the process.
  TempDir other;
  EXPECT_NE(LoadOrCreateDeviceId(other.path(), &error), id);
}

TEST(DeviceIdentifier, DamagedFileIsReplacedAndKeptAside) {
  // Three kinds of damage: too short, the right length of 32 with one character outside the
  // alphabet, and an empty file.
  const char* damaged[] = {"short", "0123456789012345678901234567890!", ""};
  for (const char* content : damaged) {
    TempDir dir;
    WriteFile(dir.path() / kDeviceIdFileName, content);
    std::string error;
    std::string id = LoadOrCreateDeviceId(dir.path(), &error);
    EXPECT_TRUE(IsValidDeviceId(id)) << content;
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      // The old file is recognised by the word damaged in its new name and must still hold its
      // bytes unchanged; exactly one such file may exist, even for empty content.
      if (e.path().filename().string().find("damaged") != std::string::npos) {
        ++aside;
        EXPECT_EQ(ReadFile(e.path()), content);
      }
    }
    EXPECT_EQ(aside, 1) << content;
  }
}

TEST(DeviceIdentifier, UsesTheWholeAlphabet) {
  // 200 identifiers of 32 characters: a skewed or cut alphabet would leave characters out.
  std::set<char> seen;
  std::set<std::string> ids;
  for (int i = 0; i < 200; ++i) {
    std::string error;
    std::string id = MakeDeviceId(&error);
    ASSERT_TRUE(IsValidDeviceId(id)) << error;
    ids.insert(id);
    seen.insert(id.begin(), id.end());
  }
  EXPECT_EQ(ids.size(), 200u);
  // Each identifier has already passed IsValidDeviceId, so no foreign character can be in the set
  // and equal sizes mean the alphabet was fully covered.
  EXPECT_EQ(seen.size(), kDeviceIdAlphabet.size());
  EXPECT_FALSE(IsValidDeviceId("0123456789abcdefghijklmnopqrstu"));   // 31
  EXPECT_FALSE(IsValidDeviceId("0123456789abcdefghijklmnopqrstu;"));  // outside
  EXPECT_TRUE(IsValidDeviceId("0123456789abcdefghijklmnopqrstuV"));
}

TEST(DeviceDataDir, FollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied before the first setenv, because changing the environment may invalidate the pointers
  // getenv returned. Afterwards the old pointers serve only to tell set from unset.
  std::string savedXdg = oldXdg ? oldXdg : "";
  std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(DefaultDataDir(), "/data/xdg/tramzoom");
  setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  EXPECT_EQ(DefaultDataDir(), "/home/player/.local/share/tramzoom");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDir(), "/home/player/.local/share/tramzoom");
  // No else is needed here: the variable was removed just above, which is already the right state
  // if it was unset at the start.
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST(DeviceDateTime, ParsesOnlyRealDateTimes) {
  EXPECT_EQ(ParseLocalDateTime("2026-03-05T10:00:00"), (LocalDateTime{2026, 3, 5, 10, 0, 0}));
  EXPECT_EQ(ParseLocalDateTime("2024-02-29T23:59:59"), (LocalDateTime{2024, 2, 29, 23, 59, 59}));
  EXPECT_EQ(ParseLocalDateTime("2000-02-29T00:00:00"), (LocalDateTime{2000, 2, 29, 0, 0, 0}));
  const char* bad[] = {"",
                       "2026-02-29T00:00:00",  // not a leap year
                       "1900-02-29T00:00:00",
                       "2026-04-31T00:00:00",
                       "2026-13-01T00:00:00",
                       "2026-00-01T00:00:00",
                       "2026-03-00T00:00:00",
                       "2026-03-05T24:00:00",
                       "2026-03-05T10:60:00",
                       "2026-03-05T10:00:60",
                       "2026-03-05 10:00:00",
                       "2026-3-5T10:00:00",
                       "2026-03-05T10:00:00Z",
                       "2026-03-05T10:00",
                       "+026-03-05T10:00:00",
                       "0000-01-01T00:00:00"};
  for (const char* text : bad) EXPECT_FALSE(ParseLocalDateTime(text).has_value()) << text;
  EXPECT_EQ(FormatLocalDateTime({2018, 3, 5, 7, 8, 9}), "2018-03-05T07:08:09");
}

TEST(DeviceDateTime, CivilArithmetic) {
  EXPECT_EQ(ToCivilSeconds({1970, 1, 1, 0, 0, 0}), 0);
  // 30 years with 7 leap days are 10957 days, times 86400 seconds.
  EXPECT_EQ(ToCivilSeconds({2000, 1, 1, 0, 0, 0}), 946684800);
  struct Case {
    LocalDateTime from;
    int64_t seconds;
    LocalDateTime to;
  };
  // The steps cross a year end, a leap day, a February without one, and go backwards over a month
  // start and over 1970, where the count of seconds turns negative.
  const Case cases[] = {
      {{2026, 3, 5, 10, 0, 0}, 0, {2026, 3, 5, 10, 0, 0}},
      {{2025, 12, 31, 23, 59, 59}, 1, {2026, 1, 1, 0, 0, 0}},
      {{2024, 2, 28, 12, 0, 0}, 86400, {2024, 2, 29, 12, 0, 0}},
      {{2026, 2, 28, 12, 0, 0}, 86400, {2026, 3, 1, 12, 0, 0}},
      {{2026, 3, 1, 0, 0, 0}, -1, {2026, 2, 28, 23, 59, 59}},
      {{1970, 1, 1, 0, 0, 0}, -1, {1969, 12, 31, 23, 59, 59}},
      {{2026, 3, 5, 10, 0, 0}, 8 * 3600, {2026, 3, 5, 18, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddSeconds(c.from, c.seconds), c.to) << FormatLocalDateTime(c.from);
    // Ties the two functions together: the distance measured by ToCivilSeconds must equal the
    // seconds AddSeconds was given.
    EXPECT_EQ(ToCivilSeconds(c.to) - ToCivilSeconds(c.from), c.seconds);
  }
}

TEST(DeviceClock, FixedOffsetAndProcessClock) {
  FixedClock fixed({2026, 3, 5, 23, 59, 0});
  EXPECT_EQ(fixed.Now(), (LocalDateTime{2026, 3, 5, 23, 59, 0}));
  // The fixed clock moves only when told to; 120 s after 23:59:00 is 00:01:00 on the next day.
  fixed.Advance(120);
  EXPECT_EQ(fixed.Now(), (LocalDateTime{2026, 3, 6, 0, 1, 0}));

  std::string error;
  auto clock = MakeClockFromOption("2026-03-05T10:00:00", &error);
  ASSERT_TRUE(clock) << error;
  // The clock made from the option may run on from the given moment, so up to 2 s of progress is
  // accepted, but never a time before it.
  int64_t drift = ToCivilSeconds(clock->Now()) - ToCivilSeconds({2026, 3, 5, 10, 0, 0});
  EXPECT_GE(drift, 0);
  EXPECT_LE(drift, 2);
  EXPECT_FALSE(MakeClockFromOption("tomorrow", &error));
  // The error for unusable text has to show the user an example of the accepted form.
  EXPECT_NE(error.find("2026-03-05T10:00:00"), std::string::npos) << error;

  SetLocalClock(std::make_unique<FixedClock>(LocalDateTime{2018, 3, 5, 1, 2, 3}));
  EXPECT_EQ(LocalClock().Now(), (LocalDateTime{2018, 3, 5, 1, 2, 3}));
  // Null brings the default clock back; without this the 2018 clock would stay in place for later
  // tests in the same process.
  SetLocalClock(nullptr);
  EXPECT_NE(LocalClock().Now().year, 2018);
}

TEST(DeviceClock, SystemClockIsInTheLocalTimeZone) {
  const char* oldTz = std::getenv("TZ");
  std::string saved = oldTz ? oldTz : "";
  struct Zone {
    const char* tz;
    int64_t offset;  // local minus UTC, in seconds
  };
  // POSIX TZ strings count hours west of Greenwich as positive, so XYZ-7 is seven hours ahead of
  // UTC and ABC+5 five hours behind.
  for (const Zone& zone : {Zone{"UTC0", 0}, Zone{"XYZ-7", 7 * 3600}, Zone{"ABC+5", -5 * 3600}}) {
    setenv("TZ", zone.tz, 1);
    // Makes the C library reread TZ; a changed variable alone need not affect later conversions.
    tzset();
    SystemClock clock;
    int64_t local = ToCivilSeconds(clock.Now());
    // Read just after the local clock, so a second may tick over between the two; the tolerance of
    // 2 s covers that.
    int64_t utc = static_cast<int64_t>(std::time(nullptr));
    EXPECT_NEAR(static_cast<double>(local - utc), static_cast<double>(zone.offset), 2.0) << zone.tz;
  }
  if (oldTz)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace tz
