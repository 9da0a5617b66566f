// Token buckets by key (an address, a player id): each key may spend `burst` requests at
// once and earns `perSecond` back. Thread-safe; memory stays bounded however many keys
// arrive, because a shard that grows past its share forgets the keys that are full again.
#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tz::server {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // perSecond <= 0 lets everything through.
  RateLimiter(double perSecond, double burst, size_t maxKeys = 1 << 20);

  // True when `key` may make one more request now (and spends it).
  bool Allow(std::string_view key) { return Allow(key, Clock::now()); }
  bool Allow(std::string_view key, Clock::time_point now);

  bool enabled() const { return perSecond_ > 0; }
  size_t keyCount() const;

 private:
  struct Bucket {
    double tokens;
    Clock::time_point last;
  };
  struct Shard {
    mutable std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
  };
  static constexpr size_t kShards = 64;

  void Forget(Shard& shard, Clock::time_point now);

  double perSecond_;
  double burst_;
  size_t maxPerShard_;
  std::array<Shard, kShards> shards_;
};

}  // namespace tz::server
