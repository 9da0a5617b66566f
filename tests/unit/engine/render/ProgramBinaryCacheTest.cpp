// The kept program binaries' files: what is stored is loaded back under its key only, and a
// damaged, cut or foreign file is a miss, never a binary handed to the driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/ProgramBinaryCache.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

TEST(ProgramBinaryCache, StoredBinariesComeBackUnderTheirKeyOnly) {
  test::TempDir dir;
  ProgramBinaryCache cache(dir.path() / "shaders");
  ProgramBinaryCache::Binary b{7, {1, 2, 3, 4, 5}};
  uint64_t key = ProgramBinaryCache::Key({"Mesa llvmpipe 4.5", "vs", "fs"});
  EXPECT_FALSE(cache.Load(key));
  ASSERT_TRUE(cache.Store(key, b));
  auto back = cache.Load(key);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->format, 7u);
  EXPECT_EQ(back->bytes, b.bytes);
  // Another driver or another source is another key; the split between parts counts too.
  EXPECT_NE(ProgramBinaryCache::Key({"Mesa llvmpipe 4.6", "vs", "fs"}), key);
  EXPECT_NE(ProgramBinaryCache::Key({"Mesa llvmpipe 4.5", "vsf", "s"}), key);
  EXPECT_FALSE(cache.Load(ProgramBinaryCache::Key({"Mesa llvmpipe 4.5", "vs", "fs2"})));
  // No folder: nothing kept.
  EXPECT_FALSE(ProgramBinaryCache("").Store(key, b));
}

TEST(ProgramBinaryCache, DamagedFilesAreMisses) {
  const uint64_t key = 42;
  const std::string good = ProgramBinaryCache::Encode(key, {3, {9, 8, 7, 6}});
  ASSERT_TRUE(ProgramBinaryCache::Decode(key, good));
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x40;
  struct Case {
    const char* what;
    std::string file;
    uint64_t key;
  } cases[] = {
      {"another key", good, 43},
      {"cut short", good.substr(0, good.size() - 3), key},
      {"longer", good + "x", key},
      {"a byte changed", flipped, key},
      {"empty", "", key},
      {"not such a file", std::string(64, 'z'), key},
      {"no binary", ProgramBinaryCache::Encode(key, {3, {}}), key},
  };
  for (const Case& c : cases) EXPECT_FALSE(ProgramBinaryCache::Decode(c.key, c.file)) << c.what;
  // A damaged file on disk is a miss too, and storing again replaces it.
  test::TempDir dir;
  ProgramBinaryCache cache(dir.path());
  std::ofstream(cache.FileFor(key), std::ios::binary) << flipped;
  EXPECT_FALSE(cache.Load(key));
  ASSERT_TRUE(cache.Store(key, {3, {9, 8, 7, 6}}));
  EXPECT_TRUE(cache.Load(key));
}

}  // namespace
}  // namespace tz
