/*
 * Decides the reply to each HTTP request. Route matches the path, answers health and metrics
 * itself, applies the per-address limit and the method and content type checks, and passes the
 * rest to Form. Form parses the body and answers from the offers, the list cache, the live lists
 * or the store. A valid post is not stored here: it goes back in `Routed::post`, and the caller
 * has it written and replaces the reply. Committed drops the cached lists that stored posts have
 * changed.
 */
#include "server/score/ScoreRouter.h"

#include <algorithm>
#include <chrono>

#include "server/score/LiveLists.h"

namespace tz::score {

namespace {

// Whole days in UTC, so the number changes at midnight UTC: 172799 seconds give day 1 and 172800
// give day 2.
int64_t DaysSinceEpoch() {
  auto secs = std::chrono::duration_cast<std::chrono::seconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
  return secs / 86400;
}

struct Route {
  std::string_view path;
  Endpoint endpoint;
};
// Paths are compared whole and with exact case; one that is not listed stays Endpoint::Other and
// gets 404.
constexpr Route kRoutes[] = {
    {"/PostScoreTZ.php", Endpoint::Post},
    {"/GetScoreTZ.php", Endpoint::Score},
    {"/GetScoreCountryTZ.php", Endpoint::Country},
    {"/GetDataMultiplayerTZ.php", Endpoint::Racers},
    {"/GetMissions.php", Endpoint::Missions},
    {"/GetChallenge.php", Endpoint::Challenge},
    {"/healthz", Endpoint::Health},
    {"/metrics", Endpoint::Metrics},
};

}  // namespace

// `live` may be null, and lists then come from the store alone. The limiters and the cache are set
// up from settings_, because the parameter has been moved from.
ScoreRouter::ScoreRouter(ScoreStore& store, const Offers& offers, Metrics& metrics,
                         RouterSettings settings, LiveLists* live)
    : store_(store),
      offers_(offers),
      metrics_(metrics),
      settings_(std::move(settings)),
      live_(live),
      perAddress_(settings_.perAddressPerSecond, settings_.perAddressBurst),
      perUser_(settings_.perUserPostsPerSecond, settings_.perUserPostsBurst),
      cache_(settings_.listCacheMs) {
  // The caller can supply its own day function, for instance to fix the day; the clock is only the
  // default.
  if (!settings_.today) settings_.today = DaysSinceEpoch;
}

// Two rows give "Ann;Null;300", a line feed, then "Bob;Null;250", with none after the last row.
// Each row adds at least its two ';', so a non-empty `out` means that a row came before.
std::string ScoreRouter::ListReply(const std::vector<ListRow>& rows) {
  if (rows.empty()) return "null";
  std::string out;
  for (const ListRow& r : rows) {
    if (!out.empty()) out.push_back('\n');
    out += r.name;
    out.push_back(';');
    out += r.avatar;
    out.push_back(';');
    out += std::to_string(r.value);
  }
  return out;
}

void ScoreRouter::Committed(const ListChanges& changes) {
  if (!cache_.enabled()) return;
  // These strings are the beginnings of the keys Form builds, without the limit: "c:DE:" for
  // "c:DE:10" and "c:DE:100". A change to the key format must be made in both places.
  for (const std::string& country : changes.countries) cache_.Invalidate("c:" + country + ":");
  if (changes.racers) cache_.Invalidate("r:");
}

RouteReply ScoreRouter::Error(int status, std::string why) {
  RouteReply r;
  r.status = status;
  r.body = "error: " + why;
  return r;
}

Routed ScoreRouter::Route(const RouteRequest& request) {
  // Drops the query: "/healthz?x=1" is matched as "/healthz". Without a '?', find gives npos and
  // substr keeps the whole target.
  std::string_view path = request.target.substr(0, request.target.find('?'));
  Endpoint e = Endpoint::Other;
  for (const auto& r : kRoutes)
    if (r.path == path) e = r.endpoint;

  Routed out;
  out.endpoint = e;
  // Handled before the per-address limit, so that frequent probes and metric scrapes are not
  // answered with 429.
  if (e == Endpoint::Health || e == Endpoint::Metrics) {
    if (request.method != "GET" && request.method != "HEAD") {
      out.reply = Error(405, "use GET");
      out.reply.allow = "GET, HEAD";
      return out;
    }
    if (e == Endpoint::Health) {
      bool ok = store_.Ping();
      if (!ok) metrics_.DbError();
      out.reply.status = ok ? 200 : 503;
      out.reply.body = ok ? "ok" : "database unavailable";
    } else {
      out.reply.body = metrics_.Render();
      out.reply.contentType = "text/plain; version=0.0.4";
    }
    return out;
  }
  if (e == Endpoint::Other) {
    out.reply = Error(404, "no such endpoint");
    return out;
  }
  // Comes before the method, type and form checks, so requests refused by those also count against
  // the address.
  if (!perAddress_.Allow(request.clientAddress)) {
    metrics_.RateLimited();
    out.reply = Error(429, "too many requests");
    out.reply.retryAfter = true;
    return out;
  }
  if (request.method != "POST") {
    out.reply = Error(405, "use POST with a form");
    out.reply.allow = "POST";
    return out;
  }
  // Cuts off parameters such as "; charset=utf-8" and the spaces before them. A missing type is
  // let through, and the body is then parsed as a form.
  std::string_view type = request.contentType.substr(0, request.contentType.find(';'));
  while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
  if (!type.empty() && type != "application/x-www-form-urlencoded") {
    out.reply = Error(415, "the body must be application/x-www-form-urlencoded");
    return out;
  }
  return Form(e, request);
}

Routed ScoreRouter::Form(Endpoint e, const RouteRequest& request) {
  Routed out;
  out.endpoint = e;
  server::FormLimits limits;
  // The extra 64 bytes let a slightly long value reach its own field check, which names the field
  // in the error. With the default limits this is 512 + 64 = 576, so an avatar of 520 bytes is
  // refused as an avatar.
  limits.maxValueBytes = std::max(settings_.fields.maxAvatar, settings_.fields.maxName) + 64;
  auto parsed = server::ParseForm(request.body, limits);
  if (!parsed.form) {
    out.reply = Error(400, "malformed form: " + parsed.error);
    return out;
  }
  const server::ParsedForm& form = *parsed.form;
  auto table = form.Get("table");
  bool offer = e == Endpoint::Missions || e == Endpoint::Challenge;
  // Answered before the check against settings_.tables, since each offer endpoint takes one fixed
  // table name.
  if (offer) {
    const char* wanted = e == Endpoint::Missions ? "MissionsQorv" : "ChallengeQorv";
    if (!table || *table != wanted) {
      out.reply = Error(400, std::string("table must be ") + wanted);
      return out;
    }
    std::string record = e == Endpoint::Missions ? offers_.MissionFor(settings_.today())
                                                 : offers_.ChallengeFor(settings_.today());
    out.reply.body = record.empty() ? "null" : record;
    return out;
  }
  if (!table || std::find(settings_.tables.begin(), settings_.tables.end(), *table) ==
                    settings_.tables.end()) {
    out.reply = Error(400, "unknown table");
    return out;
  }
  // Missing, malformed and out-of-range limits all give nullopt and share one message. The cast is
  // lossless because maxLimit is an int.
  auto listLimit = [&]() -> std::optional<int> {
    auto v = form.Get("limit");
    if (!v) return std::nullopt;
    auto n = CheckWhole(*v, 1, settings_.fields.maxLimit);
    if (!n) return std::nullopt;
    return static_cast<int>(*n);
  };
  switch (e) {
    case Endpoint::Post: {
      auto checked = CheckScorePost(form, settings_.fields);
      if (auto* why = std::get_if<std::string>(&checked)) {
        out.reply = Error(400, *why);
        return out;
      }
      ScorePost& post = std::get<ScorePost>(checked);
      // Asked only after the fields passed, so a malformed post does not use up the player's
      // allowance.
      if (!perUser_.Allow(post.idUser)) {
        metrics_.RateLimited();
        out.reply = Error(429, "too many posts for this player");
        out.reply.retryAfter = true;
        return out;
      }
      // The time is the server's at acceptance, not one sent by the client.
      post.atMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
      out.post = std::move(post);
      return out;
    }
    case Endpoint::Score: {
      auto id = form.Get("idUser");
      if (!id || id->empty() || id->size() > settings_.fields.maxIdUser) {
        out.reply = Error(400, "idUser is missing or malformed");
        return out;
      }
      auto player = store_.Player(std::string(*id));
      // Two levels: an empty outer value means the store failed and gives 503, while an empty
      // inner one means there is no such player and gives "null" with the default status.
      if (!player) {
        metrics_.DbError();
        out.reply = Error(503, "database unavailable");
        return out;
      }
      out.reply.body = *player ? std::to_string((*player)->score) : "null";
      return out;
    }
    case Endpoint::Country: {
      auto limit = listLimit();
      auto country = form.Get("country");
      auto code = country ? CheckCountry(*country) : std::nullopt;
      if (!limit || !code) {
        out.reply = Error(
            400, !limit ? "limit is missing or out of range" : "country is missing or malformed");
        return out;
      }
      // Built from the checked code, so "de" and "DE" share one entry.
      std::string key = "c:" + *code + ":" + std::to_string(*limit);
      if (auto kept = cache_.Get(key)) {
        out.reply.body = std::move(*kept);
        return out;
      }
      // Taken before the rows are read and handed to Put afterwards, so that a commit that
      // invalidates the key in between can be noticed. Taken after the read, it would make an
      // outdated list look current.
      uint64_t generation = cache_.generation(key);
      std::optional<std::vector<ListRow>> rows;
      if (live_) rows = live_->TopCountry(*code, *limit);
      // The store is asked only when the live lists are absent or give no answer; an empty list
      // from them counts as an answer. If both fail, the 503 is returned without being cached.
      if (!rows) rows = store_.TopCountry(*code, *limit);
      if (!rows) {
        metrics_.DbError();
        out.reply = Error(503, "database unavailable");
        return out;
      }
      out.reply.body = ListReply(*rows);
      cache_.Put(key, out.reply.body, generation);
      return out;
    }
    case Endpoint::Racers: {
      auto limit = listLimit();
      if (!limit) {
        out.reply = Error(400, "limit is missing or out of range");
        return out;
      }
      // One entry per limit, such as "r:10"; Committed drops them by the "r:" in front.
      std::string key = "r:" + std::to_string(*limit);
      if (auto kept = cache_.Get(key)) {
        out.reply.body = std::move(*kept);
        return out;
      }
      // Same order as for the country lists: generation first, then the rows, then Put.
      uint64_t generation = cache_.generation(key);
      std::optional<std::vector<ListRow>> rows;
      if (live_) rows = live_->TopRacers(*limit);
      if (!rows) rows = store_.TopRacers(*limit);
      if (!rows) {
        metrics_.DbError();
        out.reply = Error(503, "database unavailable");
        return out;
      }
      out.reply.body = ListReply(*rows);
      cache_.Put(key, out.reply.body, generation);
      return out;
    }
    // Route has already answered the endpoints without a case here, so this only makes sure that
    // every path returns a reply.
    default:
      out.reply = Error(404, "no such endpoint");
      return out;
  }
}

}  // namespace tz::score
