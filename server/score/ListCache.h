// Recent top-list replies, kept for a short time so that a burst of identical list requests
// reads the database once. A commit that changes a country's list (or the racers') drops
// the replies it affects at once, so an instance always shows its own posts; posts made
// through another instance show after at most the time-to-live.
//
// Each thread keeps its own copies, so a reply served from the cache takes no lock and
// writes no memory another thread reads; the lists' generations (bumped by commits) are
// shared atomics that a hit only reads.
#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tz::score {

class ListCache {
 public:
  explicit ListCache(int ttlMs);
  bool enabled() const { return ttl_.count() > 0; }

  // The kept reply for `key` while it is fresh and its list unchanged.
  std::optional<std::string> Get(const std::string& key);
  // Keeps `reply` for `key` unless the key's list changed since `generation` was read.
  void Put(const std::string& key, std::string reply, uint64_t generation);
  // The generation to pass to Put for a reply about to be read from the store.
  uint64_t generation(const std::string& key) const;
  // Drops every reply of the list `prefix` ("c:VN:" or "r:").
  void Invalidate(const std::string& prefix);

  // Replies one thread keeps at most (expired ones make room first).
  static constexpr size_t kMaxEntriesPerThread = 4096;

 private:
  // Lists share a generation when their names hash alike: one more miss, never a stale hit.
  static constexpr size_t kGenerations = 1024;
  std::atomic<uint64_t>& GenerationOf(const std::string& list);
  const std::atomic<uint64_t>& GenerationOf(const std::string& list) const;

  std::chrono::milliseconds ttl_;
  uint64_t id_;  // tells this cache's entries from another's in a thread's copies
  std::array<std::atomic<uint64_t>, kGenerations> generations_{};
};

}  // namespace tz::score
