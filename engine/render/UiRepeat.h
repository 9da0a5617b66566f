// Whether a frame's UI list repeats the one of the frame before: the same quads, the same
// pictures at the same versions, the same clips. A page or dialog that stands still repeats
// its list frame after frame; the renderer then draws it once into a kept picture and lays
// that over the world in one draw (GlRenderer), which on a software GL costs a fraction of
// the layers the list piles up (a dialog's panel, its rows, the menu's buttons under it).
#pragma once
#include <cstdint>

#include "engine/ui/UiDrawList.h"

namespace tz {

class UiRepeat {
 public:
  // Takes the frame's list: true when it is the same as the last one taken. `skip` names a
  // quad (its first vertex) left out of what it covers, the dimming the renderer mixes in.
  bool Same(const UiDrawList& ui, size_t skip = SIZE_MAX);
  // How many screens' worth of pixels the last list's quads cover (each clipped to its batch).
  float screens() const { return screens_; }

 private:
  UiDrawList last_;
  bool any_ = false;
  float screens_ = 0.0f;
};

}  // namespace tz
