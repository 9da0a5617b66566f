/*
 * Each key hashes to one shard with its own mutex and map, so requests for keys in different
 * shards don't wait for each other. Buckets are refilled lazily, from the time since the key's
 * last request, with no timer.
 */
#include "server/common/RateLimiter.h"

#include <algorithm>
#include <functional>

namespace tz::server {

RateLimiter::RateLimiter(double perSecond, double burst, size_t maxKeys)
    : perSecond_(perSecond),
      burst_(std::max(1.0, burst)),
      maxPerShard_(std::max<size_t>(16, maxKeys / kShards)) {}

bool RateLimiter::Allow(std::string_view key, Clock::time_point now) {
  if (perSecond_ <= 0) return true;
  Shard& shard = shards_[std::hash<std::string_view>{}(key) % kShards];
  std::lock_guard lock(shard.mutex);
  auto it = shard.buckets.find(std::string(key));
  if (it == shard.buckets.end()) {
    if (shard.buckets.size() >= maxPerShard_) Forget(shard, now);
    if (shard.buckets.size() >= maxPerShard_) return false;  // a flood of new keys
    // A new key starts full and pays for this request: with a burst of 5 it is stored with 4.
    shard.buckets.emplace(std::string(key), Bucket{burst_ - 1, now});
    return true;
  }
  Bucket& b = it->second;
  double earned = std::chrono::duration<double>(now - b.last).count() * perSecond_;
  // At 2 per second, half a second earns one token. The cap stops idle keys from saving more than
  // the burst, and a `now` before `last` earns nothing.
  b.tokens = std::min(burst_, b.tokens + std::max(0.0, earned));
  b.last = now;
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

void RateLimiter::Forget(Shard& shard, Clock::time_point now) {
  // A key whose bucket has filled up again behaves exactly like a new key: drop it.
  for (auto it = shard.buckets.begin(); it != shard.buckets.end();) {
    double earned = std::chrono::duration<double>(now - it->second.last).count() * perSecond_;
    if (it->second.tokens + earned >= burst_)
      it = shard.buckets.erase(it);
    else
      ++it;
  }
}

size_t RateLimiter::keyCount() const {
  size_t n = 0;
  for (const Shard& s : shards_) {
    std::lock_guard lock(s.mutex);
    n += s.buckets.size();
  }
  return n;
}

}  // namespace tz::server
