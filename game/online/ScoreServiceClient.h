// The game's side of the score service: the score post shared by the three owners (each with
// its own ScorePostState), the list replies turned into rows, and the ghost-opponent filter.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"

namespace tz {

// One owner's post: `statusPost` as the owner reads it, and whether its post is under way.
struct ScorePostState {
  bool statusPost = false;
  bool inFlight = false;
};

// One row of a list reply: its line number (empty lines counted), and its first three fields.
struct ScoreListLine {
  int index = 0;
  std::string name, avatar, value;
};

class ScoreServiceClient {
 public:
  // "null" or an empty body: no rows. Empty lines are skipped (their numbers stay used), and
  // so are lines with fewer than three ';'-separated fields.
  static std::vector<ScoreListLine> ParseListReply(std::string_view reply);

  // The ghost opponents of a country reply: rows whose score (a 32-bit whole number) is at
  // least `bestScore`, in reply order; rows with another third field are skipped.
  struct Ghosts {
    std::vector<std::string> names, avatars;
    std::vector<float> scores;
  };
  static Ghosts GhostOpponents(std::string_view reply, float bestScore);

  // The post form, in the service's field order, from the registry and the saved country.
  static HttpForm PostForm(const std::string& deviceId, int32_t win, int32_t lose, int32_t fail);
  // "table", "limit" = 30 and the saved country (or "Null").
  static HttpForm CountryForm();
  static HttpForm RacersForm();
  // The saved country code, "Null" when none is saved.
  static std::string SavedCountry();
  // The install's identifier; "Null" when there is none.
  static std::string DeviceId();

  // Posts the best score, profile and race counters. One post per owner at a time: while the
  // owner's post is under way this returns at once (that post sets `statusPost`). On "Done"
  // the race counters lose what this post carried, so counts added meanwhile go out next.
  static Task PostScore(World& world, ScorePostState& state);

  // Starts an owner's post on the root object above `owner`, which stays active, so closing
  // the owner's screen does not drop the post half-way (its state would stay in flight).
  // `answered` runs with the post's `statusPost` when it ends. While the owner's earlier post
  // is still under way nothing starts: that post answers.
  static void StartOwnerPost(World& world, GameObject* owner, std::shared_ptr<ScorePostState> state,
                             std::function<void(bool statusPost)> answered);
};

}  // namespace tz
