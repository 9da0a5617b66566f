#include "engine/platform/PictureChanges.h"

#include <algorithm>

namespace tz {

void PictureChanges::Note(uint32_t version, int firstRow, int endRow) {
  // A second change under the same version widens it (two glyphs placed before a draw).
  if (!log_.empty() && log_.back().version == version) {
    Change& c = log_.back();
    if (c.endRow >= 0) {
      c.firstRow = std::min(c.firstRow, firstRow);
      c.endRow = std::max(c.endRow, endRow);
    }
    return;
  }
  log_.push_back({version, std::max(firstRow, 0), std::max(endRow, firstRow)});
  while (log_.size() > kKept) log_.pop_front();
}

void PictureChanges::NoteAll(uint32_t version) {
  log_.push_back({version, 0, -1});
  while (log_.size() > kKept) log_.pop_front();
}

bool PictureChanges::RowsSince(uint32_t since, uint32_t now, int* firstRow, int* endRow) const {
  if (since >= now || log_.empty()) return false;
  // The log must hold every version after `since`: its oldest change is at most since + 1.
  if (log_.front().version > since + 1) return false;
  int first = 0, end = 0;
  bool any = false;
  for (const Change& c : log_) {
    if (c.version <= since || c.version > now) continue;
    if (c.endRow < 0) return false;
    first = any ? std::min(first, c.firstRow) : c.firstRow;
    end = any ? std::max(end, c.endRow) : c.endRow;
    any = true;
  }
  if (!any) return false;
  *firstRow = first;
  *endRow = end;
  return true;
}

}  // namespace tz
