// The colours of the seven characters and the ten hoverboards, keyed by name: the models
// (tools/modelgen writes them into content/prefabs/model_hero_*.json and model_board_*.json)
// and the tiles of the character page (CatalogueArt) both read this one table, so a portrait
// or a board's top view always wears its model's colours.
// Constants only: the model generator includes it without linking the engine.
#pragma once
#include <cstdint>

namespace tz::palette {

struct Rgb8 {
  uint8_t r, g, b;
};

// A character's main colours: skin (or fur), hair, the top, the trousers or skirt, the shoes,
// and the accent (cap, bow, headband, headphones, collar).
struct CharacterColours {
  Rgb8 skin, hair, top, bottom, shoes, accent;
};

inline constexpr CharacterColours kMax{{246, 200, 160}, {120, 70, 35},   {225, 50, 45},
                                       {50, 85, 160},   {245, 245, 245}, {30, 120, 220}};
inline constexpr CharacterColours kStella{{214, 160, 118}, {60, 35, 25},   {240, 80, 170},
                                          {130, 60, 190},  {255, 210, 40}, {30, 200, 190}};
inline constexpr CharacterColours kTadita{{196, 130, 90}, {25, 20, 20},  {40, 185, 175},
                                          {150, 95, 50},  {130, 80, 45}, {230, 60, 40}};
inline constexpr CharacterColours kAkio{{245, 210, 170}, {20, 20, 25}, {245, 245, 240},
                                        {235, 235, 230}, {30, 30, 35}, {220, 30, 40}};
inline constexpr CharacterColours kRunubis{{35, 33, 40},    {35, 33, 40},   {60, 55, 70},
                                           {245, 240, 225}, {225, 180, 40}, {235, 185, 40}};
inline constexpr CharacterColours kRockStar{{240, 195, 160}, {230, 30, 60}, {30, 30, 35},
                                            {90, 110, 140},  {150, 30, 30}, {255, 215, 0}};
inline constexpr CharacterColours kKiki{{140, 90, 60},  {50, 30, 25},   {255, 150, 40},
                                        {160, 60, 220}, {255, 90, 170}, {255, 80, 160}};

// The details that both the models and the portraits show.
inline constexpr Rgb8 kTaditaFeather{250, 245, 230}, kTaditaFeatherTip{60, 40, 30};
inline constexpr Rgb8 kRunubisCollarStripe{40, 90, 200}, kRunubisEyeGlow{255, 220, 60};
inline constexpr Rgb8 kRockStarGlasses{15, 15, 20}, kRockStarStuds{210, 210, 220};
inline constexpr Rgb8 kKikiSash{255, 230, 60};

// A hoverboard's colours: its deck (the guitar's body, the turtle's shell), the trim (rim,
// stripes, fins, bridge, wings), and a third colour where the design has one (flames, pods,
// ears, the guitar's neck, the turtle's head and flippers, turbines).
struct BoardColours {
  Rgb8 deck, trim, detail;
};

inline constexpr BoardColours kTourister{{40, 110, 230}, {250, 210, 40}, {250, 210, 40}};
inline constexpr BoardColours kOutspace{{200, 205, 215}, {140, 60, 210}, {140, 60, 210}};
inline constexpr BoardColours kSplitex{{60, 200, 80}, {20, 80, 30}, {20, 80, 30}};
inline constexpr BoardColours kSpeedster{{220, 30, 30}, {30, 30, 30}, {255, 170, 20}};
inline constexpr BoardColours kImpedus{{250, 130, 20}, {30, 30, 30}, {40, 40, 48}};
inline constexpr BoardColours kHunnyBunny{{255, 150, 200}, {245, 245, 245}, {255, 190, 220}};
inline constexpr BoardColours kRockGuitar{{200, 20, 30}, {245, 245, 245}, {120, 70, 30}};
inline constexpr BoardColours kHorus{{255, 200, 30}, {30, 60, 170}, {30, 60, 170}};
inline constexpr BoardColours kKareta{{40, 140, 70}, {200, 170, 90}, {150, 190, 90}};
inline constexpr BoardColours kTurbo{{25, 25, 30}, {170, 255, 40}, {40, 40, 48}};
// The guitar's head and strings.
inline constexpr Rgb8 kRockGuitarHead{30, 30, 30}, kRockGuitarStrings{230, 230, 230};

}  // namespace tz::palette
