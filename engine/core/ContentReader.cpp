/*
 * Opens a content file once, takes its size at that moment, and serves reads at any offset through
 * the one SDL handle. The reader owns that handle until its destructor closes it.
 */
#include "engine/core/ContentReader.h"

#include <SDL_rwops.h>

#include "engine/core/ContentFile.h"

namespace tz {

std::unique_ptr<ContentReader> ContentReader::Open(std::string_view root, std::string_view rel,
                                                   std::string* error) {
  std::string path = ContentPath(root, rel);
  SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
  if (!f) {
    if (error) *error = path + ": cannot be read (" + SDL_GetError() + ")";
    return nullptr;
  }
  Sint64 size = SDL_RWsize(f);
  if (size < 0) {
    if (error) *error = path + ": its size is unknown (" + SDL_GetError() + ")";
    SDL_RWclose(f);
    return nullptr;
  }
  return std::unique_ptr<ContentReader>(
      new ContentReader(f, static_cast<uint64_t>(size), std::move(path)));
}

ContentReader::ContentReader(SDL_RWops* file, uint64_t size, std::string path)
    : file_(file), size_(size), path_(std::move(path)) {}

ContentReader::~ContentReader() { SDL_RWclose(file_); }

size_t ContentReader::ReadAt(uint64_t offset, void* out, size_t count) {
  if (offset >= size_ || count == 0) return 0;
  // Comparing with the remainder avoids overflow in offset + count: with size 100, offset 90 and
  // count 50, count becomes 10.
  if (count > size_ - offset) count = static_cast<size_t>(size_ - offset);
  // Seek and read share the handle's one position, so another thread must not seek between them.
  std::lock_guard<std::mutex> lock(mutex_);
  if (SDL_RWseek(file_, static_cast<Sint64>(offset), RW_SEEK_SET) < 0) return 0;
  size_t done = 0;
  while (done < count) {
    size_t n = SDL_RWread(file_, static_cast<char*>(out) + done, 1, count - done);
    if (n == 0) break;
    done += n;
  }
  return done;
}

}  // namespace tz
