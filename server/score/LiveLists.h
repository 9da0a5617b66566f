// The live top lists in Redis sorted sets, shared by every service instance: one set per
// country (member: player id, score: best score), one for the racers (wins, then fewer
// losses), and a hash per player with the name, picture and wins. The database stays the
// record: the sets are filled from it once (by the first instance that finds them empty)
// and then follow every committed post. Until they are filled, and whenever Redis fails,
// the lists are read from the database.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/score/ScoreTypes.h"

struct redisContext;

namespace tz::score {

class Metrics;
class ScoreStore;

class LiveLists {
 public:
  // `address`: redis://HOST:PORT or HOST:PORT. `prefix` starts every key ("tz:").
  static std::unique_ptr<LiveLists> Connect(const std::string& address, std::string prefix,
                                            Metrics& metrics, std::string& error,
                                            int connections = 8);
  ~LiveLists();

  // Fills the sets from the store unless another instance has (or is doing it now).
  // Returns false on a Redis or database failure.
  bool FillIfEmpty(ScoreStore& store);
  // After a commit: moves each post into the sets (one atomic script per post).
  void Apply(std::span<const ScorePost> posts);

  // Empty when the sets are not filled yet or Redis failed: read the database instead.
  std::optional<std::vector<ListRow>> TopCountry(const std::string& country, int limit);
  std::optional<std::vector<ListRow>> TopRacers(int limit);

 private:
  struct Conn;
  LiveLists(std::string host, int port, std::string prefix, Metrics& metrics);
  std::optional<std::vector<ListRow>> Top(const std::string& key, int limit, bool racers);
  bool Filled();

  struct Lease;
  Lease Acquire();

  std::string host_;
  int port_;
  std::string prefix_;
  Metrics& metrics_;
  std::vector<std::unique_ptr<Conn>> pool_;
  std::vector<Conn*> free_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::atomic<bool> filled_{false};
  std::atomic<int64_t> nextFillCheckMs_{0};
};

}  // namespace tz::score
