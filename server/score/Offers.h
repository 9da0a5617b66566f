// The mission and challenge offers the service hands out: an authored list (content/offers),
// one offer of each kind per calendar day (UTC), taken in turn.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tz::score {

class Offers {
 public:
  // Reads and checks the offer file; empty with `error` set when it is unusable. Every
  // record is checked to be what the game accepts: 6 fields for a mission, 5 for a
  // challenge, only characters the game's saved-progress store keeps, reward kinds 0..4.
  static std::optional<Offers> Load(const std::string& path, std::string& error);
  static std::optional<Offers> FromJson(const std::string& text, std::string& error);

  // The records for day `day` (days since 1970-01-01, UTC); empty when the list is empty.
  std::string MissionFor(int64_t day) const;
  std::string ChallengeFor(int64_t day) const;

  size_t missionCount() const { return missions_.size(); }
  size_t challengeCount() const { return challenges_.size(); }

 private:
  std::vector<std::string> missions_, challenges_;
};

}  // namespace tz::score
