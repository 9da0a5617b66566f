#include "game/core/Texts.h"

#include <map>

namespace tz {

std::string LocalText(const std::string& key, int /*indexLanguage*/) {
  static const std::map<std::string, std::string> english = {
      {"playSwipeLeft", "Swipe left"},
      {"playSwipeRight", "Swipe right"},
      {"playSwipeUp", "Swipe up"},
      {"playSwipeDown", "Swipe down"},
      {"playHighScore", "HIGH SCORE"},
      {"topLoading", "Loading"},
      {"playUseHoverboard", "Double tap to\nuse <color=lime>HOVERBOARD</color>"},
      {"playBeginMove", "Let's run!"},
      {"playStartIn", "Resume in"},
      {"playSetting", "Settings"},
      {"playGoHome", "Home"},
      {"menuUpVideo", "Share video"},
  };
  auto it = english.find(key);
  return it == english.end() ? key : it->second;
}

}  // namespace tz
