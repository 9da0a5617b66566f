// The records the score service passes between its router, its writer and its stores.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tz::score {

// One accepted score post, already checked field by field.
struct ScorePost {
  std::string idUser;
  std::string name;
  std::string avatar;   // an http(s) address or "Null"
  std::string country;  // two upper-case ASCII letters or "Null"
  int64_t score = 0;    // the best score the player reports
  int32_t win = 0;      // race counters since the player's last acknowledged post
  int32_t lose = 0;
  int32_t fail = 0;
  int64_t atMs = 0;  // when the service accepted it (ms since 1970, UTC)
};

// The top lists a commit changed, so that reused replies of the others stay: a list changed
// when a post's row entered its first `depth` rows, left them or changed within them.
struct ListChanges {
  int depth = 100;                     // in: the longest list a reply shows
  std::vector<std::string> countries;  // out: each country once
  bool racers = false;                 // out
};

// One row of a top list reply: "name;avatar;value".
struct ListRow {
  std::string name;
  std::string avatar;
  int64_t value = 0;
};

// A stored player, as the tests and the per-player lookup read it back.
struct PlayerRow {
  std::string idUser, name, avatar, country;
  int64_t score = 0;
  int64_t win = 0, lose = 0, fail = 0;
};

}  // namespace tz::score
