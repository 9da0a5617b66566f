// Buttons found the way a script or the bot names them: by the button's object name or by
// the handler its click calls ("ButtonSaveMeClick", "PageMainGame.ClickPlayGame"), and
// pressed the way a finger presses them: only a button that shows, takes presses and is the
// top-most one under its own centre reacts.
#pragma once
#include <string>
#include <vector>

namespace tz {

class World;
class Button;

struct ScreenButtons {
  ScreenButtons() = delete;
  // Every button (switched-off ones too) named `name` or whose click handler is `name`
  // ("Method" or "Component.Method").
  static std::vector<Button*> Find(World& world, const std::string& name);
  // True when a finger on the button's centre would reach it now.
  static bool Reachable(World& world, Button* b);
  // Presses the first reachable button of `name`. False when none is reachable (a hidden,
  // covered or non-interactable button: nothing happens, as for a finger).
  static bool Press(World& world, const std::string& name);
};

}  // namespace tz
