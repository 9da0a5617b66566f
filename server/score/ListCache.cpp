/*
 * Get serves a copy from the calling thread's own map while its time has not run out and its
 * stored generation still equals the list's. A caller that misses reads generation(key) first,
 * then the store, then calls Put. Invalidate only bumps the counter, so outdated copies stay in
 * the maps until replaced or swept.
 */
#include "server/score/ListCache.h"

#include <functional>
#include <unordered_map>

namespace tz::score {

namespace {

// "c:VN:30" -> "c:VN:", "r:30" -> "r:": the list a key belongs to.
std::string ListOf(const std::string& key) { return key.substr(0, key.rfind(':') + 1); }

struct Entry {
  std::string reply;
  std::chrono::steady_clock::time_point expires;
  uint64_t generation;
};
using Entries = std::unordered_map<std::string, Entry>;

// This thread's copies, per cache.
Entries& Local(uint64_t cache) {
  thread_local std::unordered_map<uint64_t, Entries> perCache;
  return perCache[cache];
}

std::atomic<uint64_t> nextId{1};

}  // namespace

// Each cache takes a fresh id, so a later cache can't meet copies that a destroyed one left in a
// thread's map.
ListCache::ListCache(int ttlMs) : ttl_(ttlMs), id_(nextId++) {}

std::atomic<uint64_t>& ListCache::GenerationOf(const std::string& list) {
  return generations_[std::hash<std::string>{}(list) % kGenerations];
}

const std::atomic<uint64_t>& ListCache::GenerationOf(const std::string& list) const {
  return generations_[std::hash<std::string>{}(list) % kGenerations];
}

std::optional<std::string> ListCache::Get(const std::string& key) {
  if (!enabled()) return std::nullopt;
  Entries& entries = Local(id_);
  auto it = entries.find(key);
  if (it == entries.end()) return std::nullopt;
  const Entry& e = it->second;
  if (e.expires < std::chrono::steady_clock::now() ||
      e.generation != GenerationOf(ListOf(key)).load(std::memory_order_acquire))
    return std::nullopt;
  return e.reply;
}

uint64_t ListCache::generation(const std::string& key) const {
  return GenerationOf(ListOf(key)).load(std::memory_order_acquire);
}

void ListCache::Put(const std::string& key, std::string reply, uint64_t generation) {
  // If a commit bumped the list from 7 to 8 while the reply was being read, the reply may predate
  // it and is not kept.
  if (!enabled() || generation != this->generation(key)) return;
  Entries& entries = Local(id_);
  auto now = std::chrono::steady_clock::now();
  if (entries.size() >= kMaxEntriesPerThread && !entries.count(key)) {
    std::erase_if(entries, [&](const auto& kv) { return kv.second.expires < now; });
    // With too few expired copies to drop, the reply goes uncached; replacing an existing key
    // needs no room.
    if (entries.size() >= kMaxEntriesPerThread) return;
  }
  entries[key] = {std::move(reply), now + ttl_, generation};
}

void ListCache::Invalidate(const std::string& prefix) {
  if (!enabled()) return;
  GenerationOf(prefix).fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace tz::score
