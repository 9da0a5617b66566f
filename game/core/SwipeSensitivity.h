// The saved swipe sensitivity (0 to 100) as a change of the authored swipe distances: 50
// changes nothing, each point above shortens them by a fifth of a reference pixel, each point
// below lengthens them (rounded to whole pixels, halves to even): 60 gives -2, 0 gives +10,
// 100 gives -10.
#pragma once

namespace tz {

float SwipeDistanceOffset(int valueSensitivity);

}  // namespace tz
