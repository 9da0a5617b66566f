// The end of a run: the paid continue, the first-play bonus, the game-over order with the
// interstitial pace, the reward popup of missions and challenges, and the bonus-road and race
// banners. They are registry operations by name too (`call HandleReborn`), so the hero, the
// track and scripts reach them without a link to this module.
#pragma once
#include <string>

namespace tz {

class World;

struct RunEnd {
  RunEnd() = delete;
  // The price in keys of the next continue of this run: 2 to the power timeSaveMe.
  static int PriceReborn();
  // Pays the continue and resumes the run; false (nothing changed) when the keys are short.
  static bool HandleReborn();
  // The run ends from the save-me or keys dialog: the first-play bonus once, else game over.
  static void EndFromDialogs();
  static void ShowBonusFirst();
  static void HandleGameOver();
  static void CheckShowAds();
  // A reward of kind 0-4 (coins, keys, hoverboards, head starts, score boosters), capped.
  static void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus);
  // The coin amount a coin reward pays: at least 100, to the nearest hundred (halves to even).
  static int CoinReward(int amount);
  static void ShowMessageBonusRoad(int typeMessage);
  static void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus);
  // Adds the operations above to the registry's operations by name.
  static void RegisterOperations();
  // Times an interstitial was asked for (no advert service yet: counted only).
  static int interstitialsAsked;
};

}  // namespace tz
