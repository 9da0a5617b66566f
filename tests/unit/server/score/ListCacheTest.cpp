// The top-list replies kept by the score service: fresh replies come back, a commit to the
// list (or the time-to-live) ends them, a reply read before a commit is not kept, and other
// threads keep their own copies but see every commit.
#include <gtest/gtest.h>

#include <thread>

#include "server/score/ListCache.h"

namespace tz::score {

TEST(ListCache, KeepsFreshRepliesUntilTheirListChangesOrTheyExpire) {
  ListCache c(200);
  EXPECT_FALSE(c.Get("c:VN:30"));
  c.Put("c:VN:30", "A;Null;1", c.generation("c:VN:30"));
  c.Put("c:FR:30", "B;Null;2", c.generation("c:FR:30"));
  c.Put("r:30", "C;Null;3", c.generation("r:30"));
  EXPECT_EQ(c.Get("c:VN:30").value_or(""), "A;Null;1");
  // A commit to VN ends VN's replies (every limit), not FR's or the racers'.
  c.Invalidate("c:VN:");
  EXPECT_FALSE(c.Get("c:VN:30"));
  EXPECT_EQ(c.Get("c:FR:30").value_or(""), "B;Null;2");
  EXPECT_EQ(c.Get("r:30").value_or(""), "C;Null;3");
  // A reply read from the store before a commit landed is not kept.
  uint64_t before = c.generation("c:VN:30");
  c.Invalidate("c:VN:");
  c.Put("c:VN:30", "stale", before);
  EXPECT_FALSE(c.Get("c:VN:30"));
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_FALSE(c.Get("c:FR:30")) << "expired";
  ListCache off(0);
  off.Put("r:30", "x", off.generation("r:30"));
  EXPECT_FALSE(off.Get("r:30"));
}

TEST(ListCache, ThreadsKeepTheirOwnCopiesAndABoundedNumber) {
  ListCache c(60000);
  c.Put("r:30", "mine", c.generation("r:30"));
  std::optional<std::string> seen;
  std::thread([&] {
    seen = c.Get("r:30");
    for (size_t i = 0; i < ListCache::kMaxEntriesPerThread + 10; ++i)
      c.Put("c:VN:" + std::to_string(i), "x", c.generation("c:VN:"));
  }).join();
  EXPECT_FALSE(seen) << "another thread reads the store once for itself";
  EXPECT_EQ(c.Get("r:30").value_or(""), "mine");
  // A commit seen by every thread's copies.
  std::thread([&] { c.Invalidate("r:"); }).join();
  EXPECT_FALSE(c.Get("r:30"));
  ListCache second(60000);
  EXPECT_FALSE(second.Get("r:30")) << "two caches never share entries";
}

}  // namespace tz::score
