// The whole score service in one object: store, migrations, offers, live lists, writer,
// router and HTTP front, started together and stopped in order. tramzoom-score runs one;
// the client runs one in process when no service address is set.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "server/score/ScoreHttpServer.h"
#include "server/score/ScoreRouter.h"

namespace tz::score {

struct ScoreServiceOptions {
  std::string listen = "127.0.0.1:0";  // HOST:PORT; port 0 picks a free one
  std::string dataDir;                 // SQLite file DIR/scores.sqlite3 (the default store)
  std::string database;                // postgresql://... : PostgreSQL instead of SQLite
  // SQLite: hand every commit to the operating system before "Done" (false,
  // synchronous=NORMAL: survives a crash or SIGKILL of the service, not an OS crash or a power
  // loss), or flush it to disk first (true, synchronous=FULL: survives a power loss too).
  // PostgreSQL keeps its own synchronous_commit setting.
  bool sqliteFsync = false;
  // SQLite: the write-ahead log's bound under a load that never pauses (see WalCheckpointer).
  int sqliteLogBoundMiB = 2048;
  std::string redis;  // redis://HOST:PORT: live top lists in Redis
  std::string redisPrefix = "tz:";
  std::string offersPath;  // the offer list (content/offers/offers.json)
  int threads = 0;         // HTTP threads; 0: the machine's cores, at most 8
  int dbReaders = 0;       // reading connections; 0: as many as threads
  size_t maxBatch = 512;   // posts per transaction
  size_t maxQueue = 20000;
  HttpServerSettings http;  // host, port and threads are taken from the fields above
  RouterSettings router;
};

class ScoreService {
 public:
  // Opens everything and starts answering; empty with `error` set on any failure.
  static std::unique_ptr<ScoreService> Start(ScoreServiceOptions options, std::string& error);
  ~ScoreService();

  uint16_t port() const;
  // "http://HOST:PORT/": the base address the client's links are made from.
  std::string baseAddress() const;
  const char* storeKind() const;
  Metrics& metrics();
  // Stops accepting, answers the queued posts, closes the store.
  void Stop();

 private:
  ScoreService();
  struct Parts;
  std::unique_ptr<Parts> p_;
};

// Splits "HOST:PORT" (IPv4, or [IPv6]:PORT); false when malformed.
bool ParseListenAddress(const std::string& text, std::string& host, uint16_t& port);

}  // namespace tz::score
