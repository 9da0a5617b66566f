// The score service's requests, from a whole HTTP request to its reply: the path picks the
// endpoint, the form is parsed and checked, the lists are read. A score post is checked
// here and handed back to the caller, which answers "Done" only once the post is stored.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/common/RateLimiter.h"
#include "server/score/ListCache.h"
#include "server/score/Metrics.h"
#include "server/score/Offers.h"
#include "server/score/RequestChecks.h"
#include "server/score/ScoreStore.h"

namespace tz::score {

class LiveLists;

struct RouterSettings {
  FieldLimits fields;
  std::vector<std::string> tables = {"useTramzoom"};  // accepted values of "table"
  double perAddressPerSecond = 50, perAddressBurst = 200;
  double perUserPostsPerSecond = 1, perUserPostsBurst = 10;
  // How long a top-list reply is reused (0: every request reads the store).
  int listCacheMs = 1000;
  // Days since 1970 (UTC) of now; tests set a fixed day.
  std::function<int64_t()> today;
};

struct RouteRequest {
  std::string_view method;  // "GET", "POST", ...
  std::string_view target;  // path and query
  std::string_view contentType;
  std::string_view body;
  std::string_view clientAddress;  // for the per-address limit only; never logged
};

struct RouteReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
  std::string allow;  // the Allow header of a 405
  bool retryAfter = false;
};

struct Routed {
  Endpoint endpoint = Endpoint::Other;
  RouteReply reply;
  std::optional<ScorePost> post;  // set: store it, then answer "Done" (or 503)
};

class ScoreRouter {
 public:
  ScoreRouter(ScoreStore& store, const Offers& offers, Metrics& metrics, RouterSettings settings,
              LiveLists* live = nullptr);

  Routed Route(const RouteRequest& request);

  // The list reply for rows: "name;avatar;value" lines joined by line feeds, best first,
  // or "null" when there are none.
  static std::string ListReply(const std::vector<ListRow>& rows);

  // After a commit: the lists it changed are read afresh.
  void Committed(const ListChanges& changes);

 private:
  Routed Form(Endpoint e, const RouteRequest& request);
  RouteReply Error(int status, std::string why);

  ScoreStore& store_;
  const Offers& offers_;
  Metrics& metrics_;
  RouterSettings settings_;
  LiveLists* live_;
  server::RateLimiter perAddress_, perUser_;
  ListCache cache_;
};

}  // namespace tz::score
