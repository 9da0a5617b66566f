/*
 * Turns random draws into prizes and pays them into the registry's counters, saving the counter it
 * touched. KindOf chooses the prize, DrawAmount and CoinAmount settle how much, and Pay adds it.
 */
#include "game/progression/MysteryBoxPrize.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "game/core/Modules.h"

namespace tz {

int MysteryBoxPrize::KindOf(int r) {
  // The limits below are running totals: 59 is still keys, 60 is the first hoverboard draw.
  r = std::clamp(r, 0, 99);
  if (r < 40) return kCoins;
  if (r < 60) return kKeys;
  if (r < 75) return kHoverboards;
  if (r < 90) return kHeadStarts;
  return kScoreBoosters;
}

int MysteryBoxPrize::CoinAmount(int drawn) {
  double amount = std::max(drawn, 100);
  // 250 becomes 2.5, then 2, and pays 200; 350 becomes 3.5, then 4, and pays 400.
  return static_cast<int>(std::nearbyint(amount / 100.0)) * 100;  // default mode: half to even
}

int MysteryBoxPrize::DrawAmount(Random& random, float low, float high) {
  if (high < low) std::swap(low, high);
  return static_cast<int>(std::nearbyint(random.Range(low, high)));
}

void MysteryBoxPrize::Pay(int kind, int amount) {
  amount = std::max(amount, 0);
  auto capped = [&](int32_t& count, int32_t cap) {
    // Added in 64 bits so the sum cannot overflow before the cap applies: 8 + 5 with a cap of 10
    // leaves 10.
    count = static_cast<int32_t>(std::min<int64_t>(int64_t{count} + amount, cap));
  };
  switch (kind) {
    case kCoins:
      Modules::totalCoin += amount;
      Modules::SaveCoin();
      break;
    case kKeys:
      Modules::totalKey += amount;
      Modules::SaveKey();
      break;
    case kHoverboards:
      capped(Modules::totalSkis, Modules::maxHoverboard);
      Modules::SaveSkis();
      break;
    case kHeadStarts:
      capped(Modules::totalHeadStart, Modules::maxHeadstart);
      Modules::SaveHeadStart();
      break;
    default:
      capped(Modules::totalScoreBooster, Modules::maxScorebooster);
      Modules::SaveScoreBooster();
      break;
  }
}

}  // namespace tz
