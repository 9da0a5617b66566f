// The rows a picture changed by version: a holder of an old version learns the band to send
// again, or that it must send everything (a version the log no longer reaches, a new size).
#include <gtest/gtest.h>

#include "engine/platform/PictureChanges.h"

namespace tz {
namespace {

TEST(PictureChanges, BandSinceAVersionOrEverything) {
  PictureChanges log;
  log.Note(2, 10, 20);
  log.Note(3, 40, 45);
  log.Note(4, 5, 8);
  struct Case {
    uint32_t since, now;
    bool band;
    int first, end;
  } cases[] = {
      {1, 2, true, 10, 20},                       // one change
      {1, 4, true, 5, 45},                        // the band holding all three
      {2, 3, true, 40, 45},                       // only what came after the holder's version
      {3, 4, true, 5, 8},   {4, 4, false, 0, 0},  // nothing newer
      {5, 4, false, 0, 0},  {0, 4, false, 0, 0},  // version 1 is not in the log: everything
  };
  for (const Case& c : cases) {
    int first = -1, end = -1;
    ASSERT_EQ(log.RowsSince(c.since, c.now, &first, &end), c.band) << c.since << "->" << c.now;
    if (!c.band) continue;
    EXPECT_EQ(first, c.first) << c.since << "->" << c.now;
    EXPECT_EQ(end, c.end) << c.since << "->" << c.now;
  }
}

TEST(PictureChanges, ANewSizeOrAnOldVersionMeansEverything) {
  PictureChanges log;
  log.Note(2, 0, 4);
  log.NoteAll(3);  // the picture grew
  log.Note(4, 8, 9);
  int first = 0, end = 0;
  EXPECT_FALSE(log.RowsSince(1, 4, &first, &end));
  EXPECT_FALSE(log.RowsSince(2, 3, &first, &end));
  EXPECT_TRUE(log.RowsSince(3, 4, &first, &end));
  EXPECT_EQ(first, 8);
  EXPECT_EQ(end, 9);
  // Only the latest kKept changes are kept: older holders send everything.
  for (uint32_t v = 5; v < 5 + PictureChanges::kKept; ++v) log.Note(v, 1, 2);
  EXPECT_FALSE(log.RowsSince(3, 4 + PictureChanges::kKept, &first, &end));
  EXPECT_TRUE(log.RowsSince(5, 4 + PictureChanges::kKept, &first, &end));
  log.Clear();
  EXPECT_FALSE(log.RowsSince(5, 6, &first, &end));
}

}  // namespace
}  // namespace tz
