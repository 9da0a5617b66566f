/*
 * Maps the row codes of the shop to live fields in Modules and to their save calls, and works out
 * prices and count lines. The functions keep no state: a caller gets a pointer from CountOf or
 * LevelOf, changes the value through it, then calls SaveCount or SaveLevel with the same code to
 * store it.
 */
#include "game/progression/ShopRules.h"

#include <algorithm>
#include <cmath>

#include "game/core/Modules.h"
#include "game/i18n/AllLanguages.h"
#include "game/progression/PaidMysteryBoxes.h"

namespace tz {

// The pointer leads to the live total, so writing through it takes effect at once but is not
// saved. Callers must test for null, which the mystery box returns too.
int32_t* ShopRules::CountOf(int codeItem) {
  switch (codeItem) {
    case kCodeHoverboard:
      return &Modules::totalSkis;
    case kCodeHeadStart:
      return &Modules::totalHeadStart;
    case kCodeScoreBooster:
      return &Modules::totalScoreBooster;
    default:
      return nullptr;
  }
}

int32_t ShopRules::CapOf(int codeItem) {
  switch (codeItem) {
    case kCodeHoverboard:
      return Modules::maxHoverboard;
    case kCodeHeadStart:
      return Modules::maxHeadstart;
    case kCodeScoreBooster:
      return Modules::maxScorebooster;
    default:
      return 0;
  }
}

// Does nothing for the mystery box, since PaidMysteryBoxes saves its own count on each change.
void ShopRules::SaveCount(int codeItem) {
  switch (codeItem) {
    case kCodeHoverboard:
      Modules::SaveSkis();
      break;
    case kCodeHeadStart:
      Modules::SaveHeadStart();
      break;
    case kCodeScoreBooster:
      Modules::SaveScoreBooster();
      break;
    default:
      break;
  }
}

std::string ShopRules::CountLine(int codeItem) {
  const int32_t* count = CountOf(codeItem);
  // Any code without a count is treated as the mystery box, unknown codes included.
  int n = count ? *count : PaidMysteryBoxes::Count();
  // The box row says it opens at once, unless boxes already paid for are waiting.
  if (!count && n == 0) return LocalText("shopUseRight", Modules::indexLanguage);
  return LocalText("shopTotal", Modules::indexLanguage) + " " + std::to_string(n);
}

// These codes are separate from the consumable ones: 2 is the magnet here but the hoverboard in
// CountOf.
int32_t* ShopRules::LevelOf(int codeItem) {
  switch (codeItem) {
    case 0:
      return &Modules::levelUpgradeRocket;
    case 1:
      return &Modules::levelUpgradePower;
    case 2:
      return &Modules::levelUpgradeMagnet;
    case 3:
      return &Modules::levelUpgradeXPoint;
    case 4:
      return &Modules::levelUpgradeCable;
    case 5:
      return &Modules::levelUpgradeSkis;
    default:
      return nullptr;
  }
}

void ShopRules::SaveLevel(int codeItem) {
  switch (codeItem) {
    case 0:
      Modules::SaveLevelRocket();
      break;
    case 1:
      Modules::SaveLevelPower();
      break;
    case 2:
      Modules::SaveLevelMagnet();
      break;
    case 3:
      Modules::SaveLevelXPoint();
      break;
    case 4:
      Modules::SaveLevelCable();
      break;
    case 5:
      Modules::SaveLevelSkis();
      break;
    default:
      break;
  }
}

const char* ShopRules::UpgradeTitleKey(int codeItem) {
  static const char* const keys[] = {"shopJetpack",      "shopSneaker",   "shopCoinMagnet",
                                     "shop2xMultiplier", "shopHoverbike", "shopHoverboard"};
  // A code outside 0 to 5 falls back to the jetpack's title, so the result is never null.
  return codeItem >= 0 && codeItem < 6 ? keys[codeItem] : "shopJetpack";
}

float ShopRules::UpgradePrice(int level, float maxCost) {
  // A stored level is kept within 0..maxLevelItem by the loader; clamp the exponent anyway so
  // a stray value cannot overflow the float.
  int exponent = std::clamp(level + 1, 1, 30);
  // Level 0 costs 250 x 2 = 500 and level 3 costs 250 x 16 = 4000. Level 9 reaches 256000, the
  // default maxCost, so from there on the price stays flat.
  float cost = 250.0f * std::ldexp(1.0f, exponent);
  return std::min(cost, maxCost);
}

}  // namespace tz
