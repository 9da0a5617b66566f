// The parsed form of content files that are read many times in one process (prefabs, which
// every instance and every segment of the pool reads again, and "$include" files), kept by
// path. Each read still reads the file's bytes, and reuses the parsed form only while they are
// the same, so an edited file is parsed again and nothing stale is ever handed out.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/core/Reflection.h"

namespace tz {

class ParsedJsonCache {
 public:
  static ParsedJsonCache& Get();

  // The JSON of `text`, read from `path`: the form parsed before when the text is unchanged,
  // else parsed now (comments allowed, a key written twice in one object refused). Null when
  // the text is not valid content JSON, with `error` (when given) saying why.
  std::shared_ptr<const Json> Parse(const std::string& path, std::string text,
                                    std::string* error = nullptr);

  // Forgets every parsed file (the next read of each parses it again).
  void Clear();

 private:
  struct Entry {
    std::string text;
    std::shared_ptr<const Json> json;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace tz
