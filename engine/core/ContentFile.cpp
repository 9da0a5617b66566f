#include "engine/core/ContentFile.h"

#include <SDL_rwops.h>

namespace tz {

std::string ContentPath(std::string_view root, std::string_view rel) {
  if (root.empty()) return std::string(rel);
  std::string path(root);
  if (path.back() != '/') path += '/';
  path += rel;
  return path;
}

std::optional<std::string> ReadContentFile(std::string_view root, std::string_view rel,
                                           std::string* error) {
  std::string path = ContentPath(root, rel);
  SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
  if (!f) {
    if (error) *error = path + ": cannot be read (" + SDL_GetError() + ")";
    return std::nullopt;
  }
  std::string bytes;
  Sint64 size = SDL_RWsize(f);
  // The size is only a hint for the buffer: a folder opened by mistake reports an absurd one.
  constexpr Sint64 kLargestHint = Sint64{1} << 28;
  if (size > 0 && size <= kLargestHint) bytes.reserve(static_cast<size_t>(size));
  char buf[65536];
  bool failed = false;
  for (;;) {
    size_t n = SDL_RWread(f, buf, 1, sizeof buf);
    if (n == 0) {
      // SDL reports end of file and read errors alike as 0; a short file against its known
      // size is an error.
      failed = size > 0 && bytes.size() != static_cast<size_t>(size);
      break;
    }
    bytes.append(buf, n);
  }
  SDL_RWclose(f);
  if (failed) {
    if (error) *error = path + ": read failed (" + SDL_GetError() + ")";
    return std::nullopt;
  }
  return bytes;
}

bool ContentFileExists(std::string_view root, std::string_view rel) {
  std::string path = ContentPath(root, rel);
  SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
  if (!f) return false;
  SDL_RWclose(f);
  return true;
}

bool IsContentRelativePath(std::string_view rel) {
  if (rel.empty() || rel.front() == '/' || rel.find('\\') != std::string_view::npos) return false;
  for (size_t start = 0; start <= rel.size();) {
    size_t end = rel.find('/', start);
    if (end == std::string_view::npos) end = rel.size();
    if (rel.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace tz
