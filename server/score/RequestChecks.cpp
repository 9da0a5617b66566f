/*
 * Turns the text fields of a score post into a typed ScorePost, or into the reason for refusing
 * it. CheckScorePost reads the fields in a fixed order and stops at the first bad one; the smaller
 * checks answer nullopt and leave the wording to it. They share no state, so threads can call them
 * at the same time. The texts that pass hold no ';' or line break, which separate the fields and
 * rows of list replies.
 */
#include "server/score/RequestChecks.h"

namespace tz::score {

// The lead byte gives n, the number of continuation bytes, and the top bits of cp; each
// continuation byte adds six bits. E2 82 AC (the euro sign) gives n = 2 and cp = 0x02, then 0x82,
// then 0x20AC.
bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The last byte needed is s[i + n], so a sequence cut off by the end is refused before the
    // loop reads past it.
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

std::optional<std::string> CheckCountry(std::string_view s) {
  // Tested before the length and with exact case: "Null" passes, "null" is refused for its four
  // bytes, and "de" becomes "DE".
  if (s == "Null") return std::string(s);
  if (s.size() != 2) return std::nullopt;
  std::string out;
  for (char c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return std::nullopt;
    out.push_back(c);
  }
  return out;
}

std::optional<int64_t> CheckWhole(std::string_view s, int64_t lo, int64_t hi) {
  // Eighteen digits stay below 10^18, which int64_t holds, so `v` cannot overflow. Leading zeros
  // are accepted: "007" gives 7.
  if (s.empty() || s.size() > 18) return std::nullopt;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<std::string> CheckName(std::string_view s, size_t maxBytes) {
  if (s.empty() || s.size() > maxBytes || !IsValidUtf8(s)) return std::nullopt;
  for (char c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == ';') return std::nullopt;
  }
  return std::string(s);
}

std::optional<std::string> CheckAvatar(std::string_view s, size_t maxBytes) {
  if (s == "Null") return std::string(s);
  if (s.size() > maxBytes) return std::nullopt;
  if (!(s.starts_with("http://") || s.starts_with("https://"))) return std::nullopt;
  // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
  // unsigned, they fail the second.
  for (char c : s)
    if (c <= 0x20 || c >= 0x7F || c == ';') return std::nullopt;
  return std::string(s);
}

Checked<ScorePost> CheckScorePost(const server::ParsedForm& form, const FieldLimits& limits) {
  ScorePost p;
  auto get = [&](const char* name) { return form.Get(name); };
  auto id = get("idUser");
  if (!id || id->empty() || id->size() > limits.maxIdUser || *id == "Null")
    return std::string("idUser is missing or malformed");
  for (char c : *id)
    if (c <= 0x20 || c >= 0x7F || c == ';') return std::string("idUser is missing or malformed");
  p.idUser = std::string(*id);
  auto name = get("name");
  auto checkedName = name ? CheckName(*name, limits.maxName) : std::nullopt;
  if (!checkedName) return std::string("name is missing or malformed");
  p.name = std::move(*checkedName);
  auto avatar = get("avatar");
  auto checkedAvatar = avatar ? CheckAvatar(*avatar, limits.maxAvatar) : std::nullopt;
  if (!checkedAvatar) return std::string("avatar is missing or malformed");
  p.avatar = std::move(*checkedAvatar);
  auto score = get("score");
  auto checkedScore = score ? CheckWhole(*score, 0, limits.maxScore) : std::nullopt;
  if (!checkedScore) return std::string("score is missing or out of range");
  p.score = *checkedScore;
  auto country = get("country");
  auto checkedCountry = country ? CheckCountry(*country) : std::nullopt;
  if (!checkedCountry) return std::string("country is missing or malformed");
  p.country = std::move(*checkedCountry);
  // The two arrays run in parallel, so their order must match. The narrowing cast below loses
  // nothing, since maxRaceDelta is itself an int32_t.
  int32_t* counters[] = {&p.win, &p.lose, &p.fail};
  const char* names[] = {"win", "lose", "fail"};
  for (int i = 0; i < 3; ++i) {
    auto v = get(names[i]);
    auto checked = v ? CheckWhole(*v, 0, limits.maxRaceDelta) : std::nullopt;
    if (!checked) return std::string(names[i]) + " is missing or out of range";
    *counters[i] = static_cast<int32_t>(*checked);
  }
  return p;
}

}  // namespace tz::score
