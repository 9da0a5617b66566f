// Random access to a content file: ranges anywhere in it, short reads at its end, nothing
// past it, the error for a file that is not there, and reads from several threads at once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/ContentReader.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

// Fills the string with bytes that depend on their position, so data read from the wrong place
// shows up in a comparison. Byte 1 is 7919 >> 3 = 989, cut to its low eight bits, 221; byte 2
// comes out as 187.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7919) >> 3);
  return s;
}

TEST(ContentReader, ReadsRangesOfTheFile) {
  test::TempDir dir;
  const std::string bytes = Pattern(300000);
  test::WriteFile(dir.path() / "big.bin", bytes);
  std::unique_ptr<ContentReader> r = ContentReader::Open(dir.path().string(), "big.bin");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->size(), bytes.size());

  struct Case {
    uint64_t offset;
    size_t count, expected;
  };
  // A read gives what is left up to the end: 64 bytes asked for at 299990 give 10. At the end or
  // beyond it the answer is 0, not an error.
  for (const Case& c :
       {Case{0, 16, 16}, Case{123457, 70000, 70000}, Case{5, 0, 0}, Case{299990, 64, 10},
        Case{300000, 8, 0}, Case{900000, 8, 0}, Case{0, 300000, 300000}}) {
    std::string got(c.count, '?');
    size_t n = r->ReadAt(c.offset, got.data(), c.count);
    ASSERT_EQ(n, c.expected) << "at " << c.offset << " for " << c.count;
    // The offset is limited to the size because substr throws for a start past the end, as 900000
    // would be.
    EXPECT_EQ(got.substr(0, n), bytes.substr(std::min<size_t>(c.offset, bytes.size()), n));
  }
  // Backwards after forwards: each read places itself.
  char a = 0, b = 0;
  ASSERT_EQ(r->ReadAt(299999, &a, 1), 1u);
  ASSERT_EQ(r->ReadAt(1, &b, 1), 1u);
  EXPECT_EQ(a, bytes[299999]);
  EXPECT_EQ(b, bytes[1]);

  std::string error;
  EXPECT_FALSE(ContentReader::Open(dir.path().string(), "missing.bin", &error));
  EXPECT_NE(error.find("missing.bin"), std::string::npos) << error;
}

TEST(ContentReader, ThreadsReadTheirOwnRanges) {
  test::TempDir dir;
  const std::string bytes = Pattern(1 << 20);
  test::WriteFile(dir.path() / "big.bin", bytes);
  std::unique_ptr<ContentReader> r = ContentReader::Open(dir.path().string(), "big.bin");
  ASSERT_TRUE(r);
  // One counter for each thread, so they need no lock, and the comparison waits until they have
  // been joined.
  std::vector<int> wrong(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      char buf[997];
      // Reads are 997 bytes long and the threads start 1000 apart, so their ranges never overlap.
      // The bound leaves out reads that would reach the end, so a short count here is an error.
      for (uint64_t off = static_cast<uint64_t>(t) * 1000; off + sizeof buf < bytes.size();
           off += 40000) {
        if (r->ReadAt(off, buf, sizeof buf) != sizeof buf ||
            std::string(buf, sizeof buf) != bytes.substr(off, sizeof buf))
          ++wrong[t];
      }
    });
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace tz
