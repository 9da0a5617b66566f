/*
 * Turns the offer file into ready-made records and picks one by day. Load reads the file and
 * passes its text to FromJson, which checks each entry and joins its fields with ';'; MissionFor
 * and ChallengeFor then index the finished lists. One malformed entry rejects the whole file, so a
 * caller gets complete lists or none.
 */
#include "server/score/Offers.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tz::score {

namespace {

// The characters the game's scrambled store can keep (digits, Latin letters and , - . / ;).
bool StoreSafe(const std::string& s) {
  for (char c : s) {
    // ';' is left out because it separates the fields of a record; an id holding one would shift
    // those after it.
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              c == ',' || c == '-' || c == '.' || c == '/';
    if (!ok) return false;
  }
  return !s.empty();
}

std::string Pick(const std::vector<std::string>& list, int64_t day) {
  if (list.empty()) return {};
  int64_t n = static_cast<int64_t>(list.size());
  // The second modulo is for days before 1970, where % gives a negative result: with n = 3, day -1
  // gives -1, then 2, the last entry.
  return list[static_cast<size_t>(((day % n) + n) % n)];
}

}  // namespace

std::optional<Offers> Offers::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the offer file " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return FromJson(text.str(), error);
}

std::optional<Offers> Offers::FromJson(const std::string& text, std::string& error) {
  // With false as the third argument a syntax error yields a discarded value instead of an
  // exception.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "the offer file is not a JSON object";
    return std::nullopt;
  }
  Offers offers;
  auto whole = [](const nlohmann::json& o, const char* key, int64_t lo, int64_t hi, int64_t& out) {
    if (!o.contains(key) || !o[key].is_number_integer()) return false;
    out = o[key].get<int64_t>();
    return out >= lo && out <= hi;
  };
  // An id may be written as 7 or "7". Other types and missing keys give an empty string, which the
  // checks below refuse.
  auto field = [](const nlohmann::json& o, const char* key) -> std::string {
    if (!o.contains(key)) return {};
    if (o[key].is_string()) return o[key].get<std::string>();
    if (o[key].is_number_integer()) return std::to_string(o[key].get<int64_t>());
    return {};
  };
  for (const auto& m : j.value("missions", nlohmann::json::array())) {
    int64_t item, count, kind, amount;
    std::string id = field(m, "id"), version = field(m, "version");
    if (!m.is_object() || !StoreSafe(id) || !StoreSafe(version) ||
        !whole(m, "item", 0, 999, item) || !whole(m, "count", 1, 9999, count) ||
        !whole(m, "rewardKind", 0, 4, kind) || !whole(m, "rewardAmount", 1, 1000000, amount)) {
      // The number is the entry's index from 0, as those before it were all added.
      error = "mission offer " + std::to_string(offers.missions_.size()) + " is malformed";
      return std::nullopt;
    }
    offers.missions_.push_back(id + ";" + version + ";" + std::to_string(item) + ";" +
                               std::to_string(count) + ";" + std::to_string(kind) + ";" +
                               std::to_string(amount));
  }
  for (const auto& c : j.value("challenges", nlohmann::json::array())) {
    int64_t kind, lo, hi;
    std::string id = field(c, "id"), version = field(c, "version"), word = field(c, "word");
    bool wordOk = !word.empty() && word.size() <= 16;
    for (char ch : word) wordOk = wordOk && ch >= 'A' && ch <= 'Z';
    if (!c.is_object() || !StoreSafe(id) || !StoreSafe(version) || !wordOk ||
        !whole(c, "rewardKind", 0, 4, kind) || !whole(c, "rewardMin", 0, 1000000, lo) ||
        !whole(c, "rewardMax", 1, 1000000, hi) || hi <= lo) {
      error = "challenge offer " + std::to_string(offers.challenges_.size()) + " is malformed";
      return std::nullopt;
    }
    // The comma keeps both bounds in one field, so the record has five: c1;2;WORD;0;5,10.
    offers.challenges_.push_back(id + ";" + version + ";" + word + ";" + std::to_string(kind) +
                                 ";" + std::to_string(lo) + "," + std::to_string(hi));
  }
  return offers;
}

std::string Offers::MissionFor(int64_t day) const { return Pick(missions_, day); }
std::string Offers::ChallengeFor(int64_t day) const { return Pick(challenges_, day); }

}  // namespace tz::score
