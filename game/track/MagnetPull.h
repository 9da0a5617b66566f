// The mark of a pickup that the coin magnet, in the runner above the track, is pulling to the
// hero: such a coin flies on its own, so its segment neither shows it again nor lets the hero
// take it on contact. The runner's MoveToMagnet implements it.
#pragma once

namespace tz {

class MagnetPull {
 protected:
  ~MagnetPull() = default;
};

}  // namespace tz
