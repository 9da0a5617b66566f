/*
 * Builds the forms sent to the score service and reads its replies. A post goes from
 * StartOwnerPost, which picks the object to run it on, through PostAndAnswer to PostScore, which
 * sends the form and settles the race counters. Each owner's ScorePostState blocks a second post
 * of its own, while the counters in Modules are common to the owners. List replies are cut into
 * rows by ParseListReply, and GhostOpponents filters those rows further.
 */
#include "game/online/ScoreServiceClient.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "game/core/Modules.h"
#include "game/core/SaveLoadData.h"

namespace tz {

namespace {

// Empty pieces are kept: "a;;b" gives "a", "" and "b", and an empty input gives one empty piece.
// The pieces are views into `s`, so its text must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string_view::npos ? s.npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

// Holding the shared pointer here keeps the state alive while PostScore, which takes a plain
// reference, is suspended.
Task PostAndAnswer(World& world, std::shared_ptr<ScorePostState> state,
                   std::function<void(bool)> answered) {
  co_await ScoreServiceClient::PostScore(world, *state);
  if (answered) answered(state->statusPost);
}

}  // namespace

std::vector<ScoreListLine> ScoreServiceClient::ParseListReply(std::string_view reply) {
  std::vector<ScoreListLine> rows;
  if (reply.empty() || reply == "null") return rows;
  auto lines = Split(reply, '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    auto fields = Split(lines[i], ';');
    if (fields.size() < 3) continue;
    // The number is the position in the reply: "A;u;5", an empty line, then "B;v;3" give rows 0
    // and 2. Fields after the third are dropped.
    rows.push_back({static_cast<int>(i), std::string(fields[0]), std::string(fields[1]),
                    std::string(fields[2])});
  }
  return rows;
}

ScoreServiceClient::Ghosts ScoreServiceClient::GhostOpponents(std::string_view reply,
                                                              float bestScore) {
  Ghosts g;
  for (const ScoreListLine& row : ParseListReply(reply)) {
    int32_t value = 0;
    const char* end = row.value.data() + row.value.size();
    auto [ptr, ec] = std::from_chars(row.value.data(), end, value);
    // The whole field must be a number: "12a", "500.5", an empty field and a value beyond 32 bits
    // are skipped.
    if (ec != std::errc() || ptr != end) continue;
    float s = static_cast<float>(value);
    // An equal score stays: with a best of 500, 499 is dropped and 500 kept. The three lists grow
    // together, so one position means one racer in each.
    if (s < bestScore) continue;
    g.names.push_back(row.name);
    g.scores.push_back(s);
    g.avatars.push_back(row.avatar);
  }
  return g;
}

std::string ScoreServiceClient::SavedCountry() {
  std::string code = game::SaveLoadData::LoadData("CodeCountry", true);
  return code.empty() ? "Null" : code;
}

std::string ScoreServiceClient::DeviceId() {
  Preferences* store = game::SaveLoadData::GetPreferences();
  if (!store) return "Null";
  std::string error;
  std::string id = LoadOrCreateDeviceId(store->Folder(), &error);
  return id.empty() ? "Null" : id;
}

HttpForm ScoreServiceClient::PostForm(const std::string& deviceId, int32_t win, int32_t lose,
                                      int32_t fail) {
  HttpForm f;
  std::string avatar = Modules::fbLinkAvatar.empty() ? "Null" : Modules::fbLinkAvatar;
  // Rounded to the nearest whole number, a half to the even neighbour.
  long long score = std::llrint(static_cast<double>(Modules::totalScore));
  f.Add("table", "useTramzoom")
      .Add("idUser", deviceId)
      .Add("name", Modules::fbName)
      .Add("avatar", avatar)
      .Add("score", std::to_string(score))
      .Add("country", SavedCountry())
      .Add("win", std::to_string(win))
      .Add("lose", std::to_string(lose))
      .Add("fail", std::to_string(fail));
  return f;
}

HttpForm ScoreServiceClient::CountryForm() {
  HttpForm f;
  f.Add("table", "useTramzoom").Add("limit", "30").Add("country", SavedCountry());
  return f;
}

HttpForm ScoreServiceClient::RacersForm() {
  HttpForm f;
  f.Add("table", "useTramzoom").Add("limit", "30");
  return f;
}

Task ScoreServiceClient::PostScore(World& world, ScorePostState& state) {
  if (state.inFlight) co_return;
  std::string id = DeviceId();
  if (id == "Null") {
    state.statusPost = true;
    co_return;
  }
  // The counts are copied before the wait so that the same numbers are sent and later subtracted.
  // With 3 wins sent and a fourth counted meanwhile, 1 remains.
  const int32_t win = Modules::winNow, lose = Modules::loseNow, fail = Modules::failNow;
  // Set before the wait, so a second call on this state returns at the top.
  state.inFlight = true;
  HttpRequest request =
      HttpClient::Of(world).PostForm(Modules::linkPost, PostForm(id, win, lose, fail));
  co_await WaitRequestStepped(world, request, Modules::requestTime, Modules::maxTime);
  state.inFlight = false;
  if (request.text() == "Done") {
    state.statusPost = true;
    // Only what this post carried is acknowledged; races counted meanwhile stay.
    Modules::winNow = std::max(0, Modules::winNow - win);
    // Two owners' posts can overlap and carry the same 3 races. The first answer leaves 0, and the
    // floor stops the second from making it -3.
    Modules::loseNow = std::max(0, Modules::loseNow - lose);
    Modules::failNow = std::max(0, Modules::failNow - fail);
  } else {
    state.statusPost = false;
  }
}

void ScoreServiceClient::StartOwnerPost(World& world, GameObject* owner,
                                        std::shared_ptr<ScorePostState> state,
                                        std::function<void(bool)> answered) {
  if (!state || state->inFlight) return;
  GameObject* root = owner;
  while (root && root->parent()) root = root->parent();
  // The task needs a component to run on; a root without one starts nothing, and `answered` is not
  // called.
  if (!root || root->components().empty()) return;
  world.StartTask(root->components().front().get(),
                  PostAndAnswer(world, std::move(state), std::move(answered)));
}

}  // namespace tz
