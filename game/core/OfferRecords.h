// The mission and challenge records the score service hands out, checked whole before any
// field is used: the right number of ";"-separated fields, whole numbers written as plain
// digits within range, indexes that the resource lists have, a word that is not empty and a
// reward range that is not empty. A record that fails any check is refused as a whole, so a
// garbled reply never leaves a half-parsed offer behind.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tz {

// Mission: id;version;item;count;rewardKind;rewardAmount
struct MissionRecord {
  int32_t item = 0;    // index into Modules::listMissions
  int32_t count = 0;   // items to pick up in one run, at least 1
  int32_t kind = 0;    // reward kind 0..4
  int32_t amount = 0;  // reward amount, 0 or more
};

// Challenge: id;version;WORD;rewardKind;min,max
struct ChallengeRecord {
  std::vector<std::string> letters;  // the word, one text per character
  int32_t kind = 0;
  int32_t min = 0, max = 0;  // the reward is drawn from min up to but not including max
};

// What a record is checked against: the counts of the resource lists and the letters the
// track can show.
struct OfferLimits {
  size_t missionKinds = 0;
  size_t rewardKinds = 0;  // reward kinds 0..4, and no more than there are reward icons
  std::vector<std::string> letters;

  // From the registry's resource lists (listMissions, listIconBonus, listChallenge).
  static OfferLimits FromModules();
};

// A whole number of plain decimal digits that fits a 32-bit int; nothing for a sign, any other
// character, an empty text or an overflow.
std::optional<int32_t> ParseWholeNumber(std::string_view text);

// Refusals say why in `why` (for the log).
std::optional<MissionRecord> ParseMissionRecord(std::string_view record, const OfferLimits& limits,
                                                std::string* why = nullptr);
std::optional<ChallengeRecord> ParseChallengeRecord(std::string_view record,
                                                    const OfferLimits& limits,
                                                    std::string* why = nullptr);

}  // namespace tz
