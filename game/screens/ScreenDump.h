// What the screens show, for the headless client's dumps: the page that shows and each open
// dialog by its field name with its visible texts and the price or count it shows.
#pragma once
#include <nlohmann/json.hpp>

namespace tz {

class World;

// {"page": "containMainGame" | ... | null, "layer": "menu" | "play" | "", "dialogs": [...],
//  "loop": {the screen bot's counters}} (the last only with the bot).
nlohmann::ordered_json DumpScreens(World& world);

}  // namespace tz
