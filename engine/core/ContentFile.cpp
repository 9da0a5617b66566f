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
  // The bytes are read straight into the text; what comes past the size (or all of a file
  // whose size is not known) in small steps.
  constexpr Sint64 kLargestHint = Sint64{1} << 28;
  if (size > 0 && size <= kLargestHint) bytes.resize(static_cast<size_t>(size));
  size_t have = 0;
  char more[4096];
  for (;;) {
    size_t n = 0;
    if (have < bytes.size()) {
      n = SDL_RWread(f, bytes.data() + have, 1, bytes.size() - have);
    } else if ((n = SDL_RWread(f, more, 1, sizeof more)) > 0) {
      bytes.append(more, n);
    }
    if (n == 0) break;
    have += n;
  }
  bytes.resize(have);
  // SDL reports end of file and read errors alike as 0; a short (or grown) file against its
  // known size is an error.
  bool failed = size > 0 && have != static_cast<size_t>(size);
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
