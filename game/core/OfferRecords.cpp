/*
 * Turns one text record into a mission or challenge struct, or into nothing plus a reason. Each
 * parser splits the record on ';', checks the field count, then the characters, then the single
 * fields, and stops at the first failure, so `why` names just that one. The limits come from the
 * caller: FromModules copies them out of the registry lists, so lists filled after the call need a
 * fresh copy. The id and version fields get only the count and character checks.
 */
#include "game/core/OfferRecords.h"

#include <algorithm>
#include <limits>

#include "game/core/Modules.h"
#include "game/core/SaveLoadData.h"

namespace tz {

namespace {

constexpr size_t kRewardKinds = 5;

// The pieces are views into `text` and last only as long as it does. Empty pieces count: "a;;b"
// gives three, "a;" two and an empty text one, so a doubled or trailing separator changes the
// field count.
std::vector<std::string_view> Fields(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  size_t from = 0;
  for (;;) {
    size_t at = text.find(sep, from);
    out.push_back(text.substr(from, at == std::string_view::npos ? text.npos : at - from));
    if (at == std::string_view::npos) return out;
    from = at + 1;
  }
}

bool Refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}

// Every character of a record must be one the saved-progress store keeps: a record with any
// other one would read back empty after a restart.
bool Storable(std::string_view record, std::string* why) {
  for (char c : record)
    if (game::SaveLoadData::IndexInTable(c) < 0)
      return Refuse(why, "a character the saved progress cannot keep");
  return true;
}

bool Whole(std::string_view text, const char* what, int32_t& out, std::string* why) {
  auto v = ParseWholeNumber(text);
  if (!v)
    return Refuse(why, std::string(what) + " is not a whole number: '" + std::string(text) + "'");
  out = *v;
  return true;
}

bool RewardKind(std::string_view text, const OfferLimits& limits, int32_t& out, std::string* why) {
  if (!Whole(text, "the reward kind", out, why)) return false;
  // ParseWholeNumber takes no sign, so `out` is not negative and the cast keeps its value. With
  // three reward icons the kinds 0 to 2 pass.
  if (static_cast<size_t>(out) >= std::min(kRewardKinds, limits.rewardKinds))
    return Refuse(why, "no reward kind " + std::to_string(out));
  return true;
}

// One text per character (a UTF-8 code point stays whole).
std::vector<std::string> Characters(std::string_view word) {
  std::vector<std::string> out;
  for (size_t i = 0; i < word.size();) {
    size_t len = 1;
    while (i + len < word.size() && (static_cast<unsigned char>(word[i + len]) & 0xC0) == 0x80)
      ++len;
    out.emplace_back(word.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace

OfferLimits OfferLimits::FromModules() {
  OfferLimits l;
  l.missionKinds = Modules::listMissions.size();
  l.rewardKinds = Modules::listIconBonus.size();
  // An entry without a model is left out, which makes ParseChallengeRecord refuse words that need
  // its letter.
  for (const ListChallengeClass& c : Modules::listChallenge)
    if (c.model) l.letters.push_back(c.value);
  return l;
}

std::optional<int32_t> ParseWholeNumber(std::string_view text) {
  // The largest int32_t, 2147483647, has ten digits, so this cap also keeps `v` far from
  // overflowing 64 bits. "2147483648" gets past it and fails the range check below; zeros in front
  // count towards the ten.
  if (text.empty() || text.size() > 10) return std::nullopt;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(v);
}

std::optional<MissionRecord> ParseMissionRecord(std::string_view record, const OfferLimits& limits,
                                                std::string* why) {
  std::vector<std::string_view> f = Fields(record, ';');
  if (f.size() != 6) {
    Refuse(why, std::to_string(f.size()) + " fields, a mission has 6");
    return std::nullopt;
  }
  MissionRecord m;
  // The order matters: `||` stops at the first failure, and the casts and comparisons below rely
  // on every number having been parsed.
  if (!Storable(record, why) || !Whole(f[2], "the item", m.item, why) ||
      !Whole(f[3], "the count", m.count, why) || !RewardKind(f[4], limits, m.kind, why) ||
      !Whole(f[5], "the reward amount", m.amount, why))
    return std::nullopt;
  if (static_cast<size_t>(m.item) >= limits.missionKinds) {
    Refuse(why, "no mission item " + std::to_string(m.item));
    return std::nullopt;
  }
  // A count of 0 could never be reached: the count is met by adding one per pickup.
  if (m.count < 1) {
    Refuse(why, "a count of 0");
    return std::nullopt;
  }
  return m;
}

std::optional<ChallengeRecord> ParseChallengeRecord(std::string_view record,
                                                    const OfferLimits& limits, std::string* why) {
  std::vector<std::string_view> f = Fields(record, ';');
  if (f.size() != 5) {
    Refuse(why, std::to_string(f.size()) + " fields, a challenge has 5");
    return std::nullopt;
  }
  ChallengeRecord c;
  if (!Storable(record, why) || !RewardKind(f[3], limits, c.kind, why)) return std::nullopt;
  if (f[2].empty()) {
    Refuse(why, "an empty word");
    return std::nullopt;
  }
  c.letters = Characters(f[2]);
  // A letter the track has no model for never shows up, so the word could not be finished.
  for (const std::string& l : c.letters)
    if (std::find(limits.letters.begin(), limits.letters.end(), l) == limits.letters.end()) {
      Refuse(why, "no letter '" + l + "' on the track");
      return std::nullopt;
    }
  std::vector<std::string_view> range = Fields(f[4], ',');
  if (range.size() != 2) {
    Refuse(why, "the reward range is not min,max");
    return std::nullopt;
  }
  if (!Whole(range[0], "the reward minimum", c.min, why) ||
      !Whole(range[1], "the reward maximum", c.max, why))
    return std::nullopt;
  // The maximum itself is not drawn, so "5,5" holds no reward at all, while "5,6" passes and can
  // give only 5.
  if (c.min >= c.max) {
    Refuse(why, "an empty reward range " + std::to_string(c.min) + "," + std::to_string(c.max));
    return std::nullopt;
  }
  return c;
}

}  // namespace tz
