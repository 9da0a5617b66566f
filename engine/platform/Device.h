// Device services: the data folder, the install's unique identifier, the system language and
// the local date and time through a replaceable clock.
#pragma once
#include <chrono>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/FixedClock.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/OffsetClock.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SystemClock.h"
#include "engine/platform/WallClock.h"

namespace tz {

// DefaultDataDir() (the folder of the saved progress; the client's --data-dir overrides it)
// is in Platform.h with the other differences between desktop and phone.

// ---- Unique identifier ----

// The identifier's characters: digits and basic Latin letters, all of them in the game's
// scrambler table, so the first characters of the identifier can serve as its key.
inline constexpr std::string_view kDeviceIdAlphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr size_t kDeviceIdLength = 32;
inline constexpr const char* kDeviceIdFileName = "device-id";

// True for exactly kDeviceIdLength characters of kDeviceIdAlphabet.
bool IsValidDeviceId(std::string_view id);

// A fresh identifier from the kernel's cryptographic random source; empty (with `error` set)
// when no such source is available. It has nothing to do with the machine's hardware.
std::string MakeDeviceId(std::string* error);

// The install's identifier, kept in `dataDir`/device-id. Made on the first start and the same
// on every later one. A damaged file is moved aside and a new identifier made (saved values
// scrambled with the old one then read as defaults). Empty, with `error` set, when the
// identifier can be neither read nor stored.
std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir, std::string* error);

// ---- System language ----

// The language of a POSIX locale name ("vi_VN.UTF-8", "pt_BR", "zh_TW.UTF-8@x", "de") as the
// English language name a phone reports: "Vietnamese", "Portuguese", "Traditional Chinese"...
// "Unknown" for "C", "POSIX", an empty text or a language not in the list.
std::string LanguageNameFromLocale(std::string_view locale);

// The system language from the environment, in the order gettext uses for messages: the first
// entry of LANGUAGE, then LC_ALL, LC_MESSAGES, LANG. `getEnv` returns null for an unset name.
std::string SystemLanguage(const std::function<const char*(const char*)>& getEnv);
// The first known language of `preferred` (the system's preferred locales), with the
// environment before it when `environmentFirst` and after it otherwise.
std::string SystemLanguage(const std::function<const char*(const char*)>& getEnv,
                           const std::vector<std::string>& preferred, bool environmentFirst);
// The device's language: the process environment and SDL's preferred locales (Platform.h).
std::string SystemLanguage();

// ---- Local date and time: LocalDateTime.h, and the clocks it is read from ----

// The clock for the client's --clock option: an OffsetClock starting at the given
// "YYYY-MM-DDTHH:MM:SS"; null with `error` set when the text is malformed.
std::unique_ptr<WallClock> MakeClockFromOption(std::string_view text, std::string* error);

// The process-wide clock the game reads the local date and time from; a SystemClock until
// replaced. SetLocalClock(nullptr) restores the SystemClock.
const WallClock& LocalClock();
void SetLocalClock(std::unique_ptr<WallClock> clock);

}  // namespace tz
