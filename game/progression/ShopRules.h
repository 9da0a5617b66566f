// The shop's rules, apart from its widgets: which registry field and cap each buy row and
// upgrade row works on, the doubling upgrade price, and the labels' texts.
#pragma once
#include <cstdint>
#include <string>

namespace tz {

struct ShopRules {
  ShopRules() = delete;

  // Consumable rows by code: 2 hoverboard, 3 mystery box, 4 head start, 5 score booster.
  static constexpr int kCodeHoverboard = 2;
  static constexpr int kCodeMysteryBox = 3;
  static constexpr int kCodeHeadStart = 4;
  static constexpr int kCodeScoreBooster = 5;

  // The owned count of a consumable (null for the mystery box and unknown codes).
  static int32_t* CountOf(int codeItem);
  // Its cap (0 when it has none).
  static int32_t CapOf(int codeItem);
  // Saves the consumable's count at once.
  static void SaveCount(int codeItem);
  // The count line of a row: "Total: N", or "Use right after purchase" for the box.
  static std::string CountLine(int codeItem);

  // Upgrade rows by code: 0 jetpack, 1 super sneaker, 2 coin magnet, 3 2x multiplier,
  // 4 hoverbike, 5 hoverboard. Null for an unknown code.
  static int32_t* LevelOf(int codeItem);
  static void SaveLevel(int codeItem);
  // The text key of an upgrade row's title.
  static const char* UpgradeTitleKey(int codeItem);
  // The price of the level after `level`: 250 x 2^(level+1), as a float, capped at maxCost.
  static float UpgradePrice(int level, float maxCost = 256000.0f);
};

}  // namespace tz
