// What the screens show, for the headless client's dumps: the page that shows and each open
// dialog by its field name with its visible texts and the price or count it shows.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace tz {

class World;

// {"page": "containMainGame" | ... | null, "layer": "menu" | "play" | "", "dialogs": [...],
//  "loop": {the screen bot's counters}} (the last only with the bot).
nlohmann::ordered_json DumpScreens(World& world);

// The page that shows and the open dialogs by the same names, "containShopItem + getKeysBox"
// ("no page" without one), cheap enough to ask every frame (no texts gathered).
std::string ShownScreens(World& world);

}  // namespace tz
