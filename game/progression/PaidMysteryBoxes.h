// Mystery boxes bought in the shop and not opened yet. The coins are taken when the box is
// bought; the box itself is saved at the same moment and stays saved until its prize has been
// drawn and paid, so a game closed in between keeps the box, not just the loss of the coins.
#pragma once

namespace tz {

struct PaidMysteryBoxes {
  PaidMysteryBoxes() = delete;

  // The saved count (0 when nothing, or a damaged value, is stored).
  static int Count();
  // Adds a bought box and saves the count at once.
  static void Add();
  // Takes one box after its prize has been paid and saves; false when none was waiting.
  static bool Take();
};

}  // namespace tz
