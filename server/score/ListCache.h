// Recent top-list replies, kept for a short time so that a burst of identical list requests
// reads the database once. A commit that changes a country's list (or the racers') drops
// the replies it affects at once, so an instance always shows its own posts; posts made
// through another instance show after at most the time-to-live.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace tz::score {

class ListCache {
 public:
  explicit ListCache(int ttlMs) : ttl_(ttlMs) {}
  bool enabled() const { return ttl_.count() > 0; }

  // The kept reply for `key` while it is fresh.
  std::optional<std::string> Get(const std::string& key);
  // Keeps `reply` for `key` unless the key's list changed since `generation` was read.
  void Put(const std::string& key, std::string reply, uint64_t generation);
  // The generation to pass to Put for a reply about to be read from the store.
  uint64_t generation(const std::string& key);
  // Drops every reply whose key starts with `prefix` ("c:VN:" or "r:").
  void Invalidate(const std::string& prefix);

 private:
  struct Entry {
    std::string reply;
    std::chrono::steady_clock::time_point expires;
  };
  std::chrono::milliseconds ttl_;
  std::shared_mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
  // Bumped by every invalidation, per list prefix, so a read that raced a commit is not kept.
  std::unordered_map<std::string, uint64_t> generations_;
};

}  // namespace tz::score
