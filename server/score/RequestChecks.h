// Checks of the fields of the score service's forms: each turns outside text into a value
// the stores take, or into the reason it is refused.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "server/common/FormParser.h"
#include "server/score/ScoreTypes.h"

namespace tz::score {

struct FieldLimits {
  size_t maxIdUser = 128;
  size_t maxName = 64;     // bytes of UTF-8
  size_t maxAvatar = 512;  // bytes
  int64_t maxScore = 2'000'000'000;
  int32_t maxRaceDelta = 1000;  // win, lose and fail of one post
  int maxLimit = 100;
};

// The outcome of a check: a value, or the reason for a 400 reply.
template <class T>
using Checked = std::variant<T, std::string>;

bool IsValidUtf8(std::string_view s);
// "Null", or two ASCII letters (returned upper-cased).
std::optional<std::string> CheckCountry(std::string_view s);
// A whole decimal number without sign in [lo, hi].
std::optional<int64_t> CheckWhole(std::string_view s, int64_t lo, int64_t hi);
// A name: UTF-8, 1..max bytes, no control characters and none of the list reply's
// separators (';', line feed, carriage return), since it goes back out in list rows.
std::optional<std::string> CheckName(std::string_view s, size_t maxBytes);
// "Null" or an http:// or https:// address of printable ASCII without spaces or ';'.
std::optional<std::string> CheckAvatar(std::string_view s, size_t maxBytes);

// The score post form: table, idUser, name, avatar, score, country, win, lose, fail.
Checked<ScorePost> CheckScorePost(const server::ParsedForm& form, const FieldLimits& limits);

}  // namespace tz::score
