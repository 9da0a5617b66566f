/*
 * Maps a command to a fixed lowercase word through a switch; none, like a value outside the enum,
 * gives an empty view.
 */
#include "game/runner/HeroCommand.h"

namespace tz {

std::string_view HeroCommandName(HeroCommand c) {
  switch (c) {
    case HeroCommand::left:
      return "left";
    case HeroCommand::right:
      return "right";
    case HeroCommand::up:
      return "up";
    case HeroCommand::down:
      return "down";
    case HeroCommand::hoverboard:
      return "hoverboard";
    case HeroCommand::none:
      break;
  }
  return "";
}

}  // namespace tz
