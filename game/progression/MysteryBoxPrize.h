// A mystery box's prize: the kind drawn from r in 0..99 (40 % coins, 20 % keys, 15 %
// hoverboards, 15 % head starts, 10 % score boosters), the coin amount's rounding and the
// payout into the wallet and inventory, capped and saved at once.
#pragma once

namespace tz {

class Random;

struct MysteryBoxPrize {
  MysteryBoxPrize() = delete;

  enum Kind { kCoins = 0, kKeys = 1, kHoverboards = 2, kHeadStarts = 3, kScoreBoosters = 4 };

  // The prize kind of a draw r (0..99; values outside are clamped).
  static int KindOf(int r);
  // A drawn coin amount as paid: at least 100, then rounded to the nearest multiple of 100
  // (a half goes to the even hundred).
  static int CoinAmount(int drawn);
  // Draws a whole amount between the bounds (both included), a half rounded to even.
  static int DrawAmount(Random& random, float low, float high);
  // Adds the amount of the kind (coins as CoinAmount already gives them), lowers an inventory
  // count to its cap and saves the changed value.
  static void Pay(int kind, int amount);
};

}  // namespace tz
