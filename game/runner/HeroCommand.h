// The hero's commands, whatever gives them: a finger's swipe or double tap, a key, a game
// controller, the bot or a script. The values of the four moves are those the hero's input
// queue (`HeroController::addMoreMove`) stores and the dumps show: 0 is an empty queue.
#pragma once
#include <cstdint>
#include <string_view>

namespace tz {

enum class HeroCommand : int32_t {
  none = 0,
  left = 1,        // one lane to the left
  right = 2,       // one lane to the right
  up = 3,          // jump
  down = 4,        // roll
  hoverboard = 5,  // the double tap: start a hoverboard (never queued)
};

// "left", "right", "up", "down", "hoverboard"; "" for none.
std::string_view HeroCommandName(HeroCommand c);

}  // namespace tz
