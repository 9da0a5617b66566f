// Random access to one content file through the same file layer as ReadContentFile (SDL's),
// for files too large to read whole when only parts of them are used: a font collection of
// twenty megabytes of which a run needs a few tables and glyphs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct SDL_RWops;

namespace tz {

class ContentReader {
 public:
  // The file `rel` under `root` (see ContentPath), or null when it cannot be opened or its
  // size is unknown (`error` then says why).
  static std::unique_ptr<ContentReader> Open(std::string_view root, std::string_view rel,
                                             std::string* error = nullptr);
  ~ContentReader();
  ContentReader(const ContentReader&) = delete;
  ContentReader& operator=(const ContentReader&) = delete;

  uint64_t size() const { return size_; }
  const std::string& path() const { return path_; }

  // Copies up to `count` bytes from `offset` into `out`; the number copied (fewer only at the
  // end of the file or on a read error). Safe to call from several threads.
  size_t ReadAt(uint64_t offset, void* out, size_t count);

 private:
  ContentReader(SDL_RWops* file, uint64_t size, std::string path);
  SDL_RWops* file_;
  uint64_t size_;
  std::string path_;
  std::mutex mutex_;
};

}  // namespace tz
