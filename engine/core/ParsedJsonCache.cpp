/*
 * Keeps parsed files by path and shares them read-only, reusing one only when its text matches
 * exactly.
 */
#include "engine/core/ParsedJsonCache.h"

#include "engine/core/ContentJson.h"

namespace tz {

ParsedJsonCache& ParsedJsonCache::Get() {
  // Never destroyed: freeing every parsed prefab would only lengthen the process's exit.
  static ParsedJsonCache* cache = new ParsedJsonCache;
  return *cache;
}

std::shared_ptr<const Json> ParsedJsonCache::Parse(const std::string& path, std::string text,
                                                   std::string* error) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(path);
    if (it != entries_.end() && it->second.text == text) return it->second.json;
  }
  // Parsed outside the lock so that threads can parse at once. Two may parse the same path; the
  // later one replaces the entry, and the earlier result lives on with its holders.
  std::string why;
  Json j = ParseContentJson(text, why);
  if (j.is_discarded()) {
    if (error) *error = why;
    return nullptr;
  }
  auto parsed = std::make_shared<const Json>(std::move(j));
  std::lock_guard<std::mutex> lock(mutex_);
  entries_[path] = Entry{std::move(text), parsed};
  return parsed;
}

void ParsedJsonCache::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
}

}  // namespace tz
