/*
 * Builds the service from the bottom up and takes it down in the opposite sense. Start opens a
 * store, then the offers and the optional live lists, and hands references to these to the router,
 * the post writer and the HTTP front, which begins listening last. A stored batch comes back
 * through the writer's callback, which updates the metrics, the live lists and the router. Any
 * step that fails returns null, and the half-built object's destructor stops whatever was already
 * made.
 */
#include "server/score/ScoreService.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "server/common/JsonLog.h"
#include "server/score/LiveLists.h"
#include "server/score/Metrics.h"
#include "server/score/Offers.h"
#include "server/score/PostWriter.h"
#include "server/score/ScoreStore.h"

namespace tz::score {

// Lives on the heap at a fixed address, so the references and raw pointers its members hold to one
// another stay valid until Stop resets them.
struct ScoreService::Parts {
  ScoreServiceOptions options;
  Metrics metrics;
  std::unique_ptr<ScoreStore> store;
  std::optional<Offers> offers;
  std::unique_ptr<LiveLists> live;
  std::unique_ptr<PostWriter> writer;
  std::unique_ptr<ScoreRouter> router;
  std::unique_ptr<ScoreHttpServer> http;
  std::string host;
};

ScoreService::ScoreService() : p_(std::make_unique<Parts>()) {}

ScoreService::~ScoreService() { Stop(); }

// Splits at the last colon, so an IPv6 host keeps its own: "[::1]:8080" gives host "::1" and port
// 8080. `host` may already be overwritten when this returns false; `port` is set only on success.
bool ParseListenAddress(const std::string& text, std::string& host, uint16_t& port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon + 1 >= text.size()) return false;
  host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  if (host.empty()) return false;
  unsigned long v = 0;
  for (size_t i = colon + 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + static_cast<unsigned long>(text[i] - '0');
    // Checked at each digit, so a long run of digits cannot overflow: "65536" goes from 6553 to
    // 65536 and is refused.
    if (v > 65535) return false;
  }
  port = static_cast<uint16_t>(v);
  return true;
}

std::unique_ptr<ScoreService> ScoreService::Start(ScoreServiceOptions o, std::string& error) {
  std::unique_ptr<ScoreService> service(new ScoreService());
  Parts& p = *service->p_;
  uint16_t port = 0;
  if (!ParseListenAddress(o.listen, p.host, port)) {
    error = "--listen must be HOST:PORT, not " + o.listen;
    return nullptr;
  }
  // hardware_concurrency may return 0, which the clamp lifts to 1; 16 cores give 8. A count set in
  // the options is not capped.
  int threads = o.threads > 0
                    ? o.threads
                    : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  int readers = o.dbReaders > 0 ? o.dbReaders : threads;
  if (!o.database.empty()) {
    p.store = OpenPostgresStore(o.database, error, readers);
  } else {
    if (o.dataDir.empty()) {
      error = "give --data-dir DIR (SQLite) or --database postgresql://...";
      return nullptr;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    p.store = OpenSqliteStore((std::filesystem::path(o.dataDir) / "scores.sqlite3").string(), error,
                              readers, 0, o.sqliteFsync, o.sqliteLogBoundMiB);
  }
  if (!p.store) return nullptr;
  if (o.offersPath.empty()) {
    p.offers = Offers::FromJson("{}", error);
  } else {
    p.offers = Offers::Load(o.offersPath, error);
  }
  if (!p.offers) return nullptr;
  if (!o.redis.empty()) {
    p.live = LiveLists::Connect(o.redis, o.redisPrefix, p.metrics, error, readers);
    if (!p.live) return nullptr;
    // Failing to connect ends the start, but failing to fill only warns, since the database can
    // still serve the lists.
    if (!p.live->FillIfEmpty(*p.store))
      LogEvent(server::LogLevel::Warn, "live_lists_not_filled",
               {{"note", "the top lists are read from the database until they are"}});
  }
  LiveLists* live = p.live.get();
  Metrics* metrics = &p.metrics;
  p.router = std::make_unique<ScoreRouter>(*p.store, *p.offers, p.metrics, o.router, live);
  ScoreRouter* router = p.router.get();
  p.writer = std::make_unique<PostWriter>(
      *p.store, o.maxBatch, o.maxQueue,
      [live, metrics, router](std::span<const ScorePost> posts, const ListChanges& changes,
                              int64_t micros) {
        metrics->PostsStored(posts.size(), micros);
        // The live lists take the posts before the router is told, so a list read afresh after
        // that can already include them.
        if (live) live->Apply(posts);
        router->Committed(changes);
      },
      o.router.fields.maxLimit);
  HttpServerSettings http = o.http;
  http.host = p.host;
  http.port = port;
  http.threads = threads;
  p.http = std::make_unique<ScoreHttpServer>(*p.router, *p.writer, p.metrics, http);
  if (!p.http->Start(error)) return nullptr;
  // Moved only after the last read of `o`; the log below uses `p.options`.
  p.options = std::move(o);
  LogEvent(server::LogLevel::Info, "ready",
           {{"port", service->port()},
            {"store", p.store->kind()},
            {"schema", p.store->SchemaVersion()},
            {"sync", p.options.database.empty() ? (p.options.sqliteFsync ? "full" : "normal")
                                                : "postgresql"},
            {"live_lists", live != nullptr},
            {"threads", threads}});
  return service;
}

uint16_t ScoreService::port() const { return p_->http ? p_->http->port() : 0; }

std::string ScoreService::baseAddress() const {
  std::string host = p_->host;
  if (host == "0.0.0.0") host = "127.0.0.1";
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return "http://" + host + ":" + std::to_string(port()) + "/";
}

const char* ScoreService::storeKind() const { return p_->store ? p_->store->kind() : "none"; }

Metrics& ScoreService::metrics() { return p_->metrics; }

// May be called again, as the destructor does after an explicit Stop: each part is null by then.
// The metrics stay readable.
void ScoreService::Stop() {
  // The front stops first; the writer then stores and answers what is queued; the store
  // closes last.
  if (p_->http) p_->http->Stop();
  p_->writer.reset();
  // Freed only after the writer, whose last answers still belong to requests the front took in.
  p_->http.reset();
  p_->router.reset();
  p_->live.reset();
  p_->store.reset();
}

}  // namespace tz::score
