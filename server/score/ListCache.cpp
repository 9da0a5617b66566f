#include "server/score/ListCache.h"

#include <mutex>

namespace tz::score {

namespace {
// "c:VN:30" -> "c:VN:", "r:30" -> "r:": the list a key belongs to.
std::string ListOf(const std::string& key) { return key.substr(0, key.rfind(':') + 1); }
}  // namespace

std::optional<std::string> ListCache::Get(const std::string& key) {
  if (!enabled()) return std::nullopt;
  std::shared_lock lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.expires < std::chrono::steady_clock::now())
    return std::nullopt;
  return it->second.reply;
}

uint64_t ListCache::generation(const std::string& key) {
  std::shared_lock lock(mutex_);
  auto it = generations_.find(ListOf(key));
  return it == generations_.end() ? 0 : it->second;
}

void ListCache::Put(const std::string& key, std::string reply, uint64_t generation) {
  if (!enabled()) return;
  std::unique_lock lock(mutex_);
  auto g = generations_.find(ListOf(key));
  if ((g == generations_.end() ? 0 : g->second) != generation) return;
  entries_[key] = {std::move(reply), std::chrono::steady_clock::now() + ttl_};
}

void ListCache::Invalidate(const std::string& prefix) {
  if (!enabled()) return;
  std::unique_lock lock(mutex_);
  generations_[prefix]++;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->first.compare(0, prefix.size(), prefix) == 0)
      it = entries_.erase(it);
    else
      ++it;
  }
}

}  // namespace tz::score
