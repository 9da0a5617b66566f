// Linked shader programs kept on disk, so a later start loads the driver's own binary instead
// of compiling the sources again. A file is named by a hash of everything the binary depends
// on (the GL's vendor, renderer and version, and both shader sources), so a driver update or a
// changed shader simply misses; a binary the driver refuses anyway is rebuilt from the sources
// and written again. The files are a cache: damaged or foreign ones are ignored.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tz {

class ProgramBinaryCache {
 public:
  struct Binary {
    uint32_t format = 0;  // the driver's binary format (glGetProgramBinary)
    std::vector<uint8_t> bytes;
  };

  // No folder: nothing is read or written.
  explicit ProgramBinaryCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The key of a program: every text the binary depends on, in order.
  static uint64_t Key(const std::vector<std::string_view>& parts);

  // The binary stored under `key`, if a sound file holds it.
  std::optional<Binary> Load(uint64_t key) const;
  // Stores it (whole or not at all); false when the folder cannot be written.
  bool Store(uint64_t key, const Binary& binary) const;

  // The file's bytes for a binary, and back (nothing for bytes that are not such a file, or
  // whose key, length or checksum do not match).
  static std::string Encode(uint64_t key, const Binary& binary);
  static std::optional<Binary> Decode(uint64_t key, std::string_view file);

  std::filesystem::path FileFor(uint64_t key) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace tz
