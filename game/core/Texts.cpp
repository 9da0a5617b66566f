/*
 * Answers a text key from a fixed English table held in the code, so no content file or loading
 * step is involved. A key the table lacks comes back unchanged, which means a caller has something
 * to display in either case.
 */
#include "game/core/Texts.h"

#include <map>

namespace tz {

// The language index is accepted to fit the shared declaration but has no effect: index 0 and
// index 8 both give "Swipe left" for "playSwipeLeft".
std::string LocalText(const std::string& key, int /*indexLanguage*/) {
  // Built on the first call and kept for later ones. The values go out exactly as written, so the
  // line breaks and the <color=...> tags are left for whatever draws the text.
  static const std::map<std::string, std::string> english = {
      {"playSwipeLeft", "Swipe left"},
      {"playSwipeRight", "Swipe right"},
      {"playSwipeUp", "Swipe up"},
      {"playSwipeDown", "Swipe down"},
      {"playHighScore", "HIGH SCORE"},
      {"topLoading", "Loading"},
      {"playUseHoverboard", "Double tap to\nuse <color=lime>HOVERBOARD</color>"},
      {"playBeginMove", "Let's run!"},
      {"playUseHoverbike", "To use <color=lime>HOVERBIKE</color>\nTap the button with the icon"},
      {"playStartIn", "Resume in"},
      {"playSetting", "Settings"},
      {"playGoHome", "Home"},
      {"menuUpVideo", "Share video"},
      // The menu, the end of a run and the settings (until the language tables hold them).
      {"menuTapToPlay", "Tap to play"},
      {"menuTopRun", "TOP RUN"},
      {"menuHero", "HERO"},
      {"menuShop", "SHOP"},
      {"menuApply", "Apply"},
      {"menuCancel", "Cancel"},
      {"menuOn", "On"},
      {"menuOff", "Off"},
      {"menuLow", "Low"},
      {"menuMedium", "Medium"},
      {"menuHigh", "High"},
      {"menuFriend", "Friend"},
      {"menuCountry", "Country"},
      {"menuSetting", "SETTINGS"},
      {"menuLanguage", "LANGUAGE"},
      {"menuBGMusic", "BACKGROUND MUSIC"},
      {"menuActionSound", "GAME SOUNDS"},
      {"menuLevelEffect", "LEVEL OF EFFECTS"},
      {"menuSkyEffect", "SKY EFFECTS"},
      {"menuSensitivity", "SENSITIVITY"},
      {"menuCompititor", "COMPETITOR\n(Need to reset)"},
      {"menuCurvedWorld", "CURVED WORLD"},
      {"menuPrivacyPolicy", "PRIVACY POLICY"},
      {"menuQuitGame", "QUIT GAME"},
      {"playSaveMe", "Save me!"},
      {"playKeyNeed", "NEED KEYS:"},
      {"playCoins", "coins"},
      {"playBonusTitle", "BONUS"},
      {"playBonusButton", "OKAY"},
      {"playBonusContent",
       "You get <color=orange>5000</color> coins and unlock the <color=green>Outspace SL</color> "
       "for the first time play."},
      {"playBonus", "BONUS"},
      {"playRoad", "ROAD"},
      {"playWinTop", "YOU"},
      {"playLoseTop", "YOU"},
      {"playWinDown", "WIN"},
      {"playLoseDown", "LOSE"},
      {"playYouWin", "YOU WIN"},
      {"playYouLose", "YOU LOSE"},
      {"topScore", "SCORE"},
      {"shopChestBox", "CHEST BOX"},
      {"otherNewHighScore", "NEW HIGH SCORE"},
      {"otherTapContinue", "Tap to continue"},
  };
  // The match is exact and case-sensitive: "menuhero" does not find "menuHero".
  auto it = english.find(key);
  // The result is a copy, so it stays usable whatever happens to the key passed in.
  return it == english.end() ? key : it->second;
}

}  // namespace tz
