// Which rows of a CPU picture changed at each version, for a picture that changes a few rows at
// a time (a glyph atlas gaining glyphs): whoever holds a copy at an older version (the GPU
// renderer's texture) sends again only the band of rows changed since then instead of the
// whole picture. The log keeps the latest kKept changes; a version older than that, or a
// change of every row (a page that grew), means the whole picture.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

namespace tz {

class PictureChanges {
 public:
  static constexpr size_t kKept = 256;

  // Rows [firstRow, endRow) changed to make `version` (one more than the last noted).
  void Note(uint32_t version, int firstRow, int endRow);
  // Every row changed to make `version` (a new size).
  void NoteAll(uint32_t version);
  void Clear() { log_.clear(); }

  // The band of rows [*firstRow, *endRow) that holds every change after `since` up to `now`.
  // False when the log does not reach back to `since`, a change touched every row, or
  // `since` is not older than `now`.
  bool RowsSince(uint32_t since, uint32_t now, int* firstRow, int* endRow) const;

 private:
  struct Change {
    uint32_t version;
    int firstRow, endRow;  // endRow < 0: every row
  };
  std::deque<Change> log_;
};

}  // namespace tz
