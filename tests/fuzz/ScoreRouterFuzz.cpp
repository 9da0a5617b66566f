// The score service's router on arbitrary requests against a real SQLite store: the first
// line is "METHOD TARGET", the second the content type, the rest the body. Never a crash,
// every reply a status the service means to send, and a list reply always well formed.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "server/score/Metrics.h"
#include "server/score/Offers.h"
#include "server/score/ScoreRouter.h"
#include "server/score/ScoreStore.h"

namespace {

struct World {
  std::string dir;
  std::unique_ptr<tz::score::ScoreStore> store;
  std::optional<tz::score::Offers> offers;
  tz::score::Metrics metrics;
  std::unique_ptr<tz::score::ScoreRouter> router;
  World() {
    std::string p = (std::filesystem::temp_directory_path() / "tz-fuzz-XXXXXX").string();
    if (!mkdtemp(p.data())) std::abort();
    dir = p;
    std::string error;
    store = tz::score::OpenSqliteStore(dir + "/scores.sqlite3", error, 1);
    if (!store) std::abort();
    store->ApplyPosts(
        std::vector<tz::score::ScorePost>{{"seed", "Seed", "Null", "VN", 10, 1, 0, 0, 1}});
    offers = tz::score::Offers::FromJson(
        R"({"missions":[{"id":"M1","version":1,"item":0,"count":3,"rewardKind":0,"rewardAmount":100}]})",
        error);
    tz::score::RouterSettings settings;
    settings.perAddressPerSecond = 0;
    settings.perUserPostsPerSecond = 0;
    router = std::make_unique<tz::score::ScoreRouter>(*store, *offers, metrics, settings);
  }
  ~World() {
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  size_t l1 = in.find('\n');
  std::string_view first = in.substr(0, l1);
  std::string_view rest = l1 == std::string_view::npos ? std::string_view() : in.substr(l1 + 1);
  size_t l2 = rest.find('\n');
  std::string_view type = rest.substr(0, l2);
  std::string_view body = l2 == std::string_view::npos ? std::string_view() : rest.substr(l2 + 1);
  size_t space = first.find(' ');
  tz::score::RouteRequest r;
  r.method = first.substr(0, space);
  r.target = space == std::string_view::npos ? std::string_view() : first.substr(space + 1);
  r.contentType = type;
  r.body = body;
  r.clientAddress = "127.0.0.1";
  tz::score::Routed out = world.router->Route(r);
  int s = out.reply.status;
  if (s != 200 && s != 400 && s != 404 && s != 405 && s != 415 && s != 429 && s != 503)
    std::abort();
  if (s == 200 && (out.endpoint == tz::score::Endpoint::Country ||
                   out.endpoint == tz::score::Endpoint::Racers)) {
    // Every row has exactly three fields.
    const std::string& b = out.reply.body;
    if (b != "null") {
      size_t start = 0;
      while (start <= b.size()) {
        size_t end = b.find('\n', start);
        std::string_view row(b.data() + start, (end == std::string::npos ? b.size() : end) - start);
        if (std::count(row.begin(), row.end(), ';') != 2) std::abort();
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
  }
  // An accepted post is stored, as the service would, so later lists include fuzzed rows.
  if (out.post) world.store->ApplyPosts(std::vector<tz::score::ScorePost>{*out.post});
  return 0;
}
