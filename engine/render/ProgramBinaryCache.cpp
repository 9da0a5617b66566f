/*
 * Turns a linked program's binary into a checked file and back. Store encodes the header, payload
 * and checksum and hands them to WriteFileAtomic; Load reads the whole file and leaves every
 * judgement to Decode, which gives nothing unless all its checks pass. Encode and Decode share one
 * byte layout, so a change to either must be made in both and needs a new kVersion.
 */
#include "engine/render/ProgramBinaryCache.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/platform/Preferences.h"

namespace tz {

namespace {

constexpr char kMagic[4] = {'T', 'Z', 'P', 'B'};
constexpr uint32_t kVersion = 1;
// The fields start at bytes 0, 4, 8, 16 and 20, the offsets Decode reads; the payload starts at 28
// and an 8-byte checksum follows it.
constexpr size_t kHeader = 4 + 4 + 8 + 4 + 8;  // magic, version, key, format, length
constexpr size_t kLargest = size_t{64} << 20;  // no program binary is this large

// FNV-1a; passing an earlier result as `h` continues that hash over more bytes.
uint64_t Fnv(std::string_view bytes, uint64_t h = 14695981039346656037ull) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

template <typename T>
void Put(std::string& out, T v) {
  char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  out.append(b, sizeof(T));
}

template <typename T>
T Get(std::string_view in, size_t at) {
  T v;
  std::memcpy(&v, in.data() + at, sizeof(T));
  return v;
}

}  // namespace

uint64_t ProgramBinaryCache::Key(const std::vector<std::string_view>& parts) {
  uint64_t h = Fnv("tramzoom program binary");
  for (std::string_view p : parts) {
    // Each part's length first, so ("ab", "c") and ("a", "bc") differ.
    std::string len = std::to_string(p.size()) + ":";
    h = Fnv(p, Fnv(len, h));
  }
  return h;
}

std::string ProgramBinaryCache::Encode(uint64_t key, const Binary& binary) {
  std::string out(kMagic, 4);
  Put<uint32_t>(out, kVersion);
  Put<uint64_t>(out, key);
  Put<uint32_t>(out, binary.format);
  Put<uint64_t>(out, binary.bytes.size());
  out.append(reinterpret_cast<const char*>(binary.bytes.data()), binary.bytes.size());
  Put<uint64_t>(out, Fnv(std::string_view(out).substr(kHeader)));
  return out;
}

std::optional<ProgramBinaryCache::Binary> ProgramBinaryCache::Decode(uint64_t key,
                                                                     std::string_view file) {
  // The size test comes first, so the fixed-offset reads after it stay inside the file.
  if (file.size() < kHeader + 8 || file.compare(0, 4, std::string_view(kMagic, 4)) != 0 ||
      Get<uint32_t>(file, 4) != kVersion || Get<uint64_t>(file, 8) != key)
    return std::nullopt;
  uint64_t length = Get<uint64_t>(file, 20);
  // Bounding the length before adding to it keeps the sum from wrapping; the exact size then rules
  // out cut or extended files.
  if (length == 0 || length > kLargest || file.size() != kHeader + length + 8) return std::nullopt;
  std::string_view bytes = file.substr(kHeader, length);
  if (Fnv(bytes) != Get<uint64_t>(file, kHeader + length)) return std::nullopt;
  Binary b;
  b.format = Get<uint32_t>(file, 16);
  b.bytes.assign(bytes.begin(), bytes.end());
  return b;
}

std::filesystem::path ProgramBinaryCache::FileFor(uint64_t key) const {
  char name[40];
  std::snprintf(name, sizeof name, "program-%016llx.bin", static_cast<unsigned long long>(key));
  return folder_ / name;
}

std::optional<ProgramBinaryCache::Binary> ProgramBinaryCache::Load(uint64_t key) const {
  if (folder_.empty()) return std::nullopt;
  std::ifstream f(FileFor(key), std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream ss;
  ss << f.rdbuf();
  return Decode(key, ss.str());
}

bool ProgramBinaryCache::Store(uint64_t key, const Binary& binary) const {
  // An empty binary is refused here because Decode would reject its zero length.
  if (folder_.empty() || binary.bytes.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::string error;
  return WriteFileAtomic(FileFor(key), Encode(key, binary), &error);
}

}  // namespace tz
